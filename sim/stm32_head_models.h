#pragma once
// The STM32 head machines whose testers are made for the model: the T350K (types 150..152), the
// T24KL (160, 161) and the T470K (170..172), and the modules each type lists in its bus
// configuration. No detection table names 152, 161 or 172, so the family offers none of them
// (a head set to one of them is of its model all the same).
//
// The lists, drive variant of node 3 included:
//   T350K  1, 3, 5, 7, 8, 12; node 3 of variant 0 (3 on type 151, the dual drive)
//   T24KL  1, 2, 3, 4, 5, 7
//   T470K  1, 3, 5, 7, 8, 10, 6; node 3 of variant 2 (the asynchronous drive)
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/identity.h"

namespace sim {

enum class HeadModel { T350K, T24KL, T470K };

std::optional<HeadModel> HeadModelOf(int machineType);

// The head kind the model's head reports (1, or 2 for the T24KL's battery head).
int HeadKindOfModel(HeadModel model);

// Empty for a type of no model.
std::vector<ModuleSlot> ModelSlotsOf(int machineType);

}  // namespace sim
