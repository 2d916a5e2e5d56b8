/*
 * Function-local statics do the work on the first call; building the model asks for the data
 * itself, so tests may call either first.
 */
#include "course_test_data.h"

#include "tools/course/data_files.h"

namespace coursetest {

const cr::course::CourseData& shippedData() {
    static const cr::course::CourseData data = cr::course::loadCourseData(dataDir());
    return data;
}

const cr::course::CourseModel& shippedModel() {
    static const cr::course::CourseModel model = cr::course::buildCourse(shippedData());
    return model;
}

}  // namespace coursetest
