#pragma once
namespace cr {
/// Registers every type of every folder with the one registry (called once at start).
void registerAllTypes();
}  // namespace cr
