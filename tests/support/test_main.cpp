// The main of every test program: GoogleTest's own, and before each test every process-wide static
// the game registered goes back to its start value (engine/core/statics.h), so no test sees what
// an earlier one in the same program left behind.
#include "engine/core/statics.h"

#include <gtest/gtest.h>

namespace {

class ResetStatics final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { cr::Statics::resetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetStatics);
    return RUN_ALL_TESTS();
}
