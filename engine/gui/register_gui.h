#pragma once

namespace cr {

/// Registers the GUI's record types (GuiStyle) and the enumerations they use. Registering twice is
/// harmless.
void registerGuiTypes();

}  // namespace cr
