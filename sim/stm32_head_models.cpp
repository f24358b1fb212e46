#include "sim/stm32_head_models.h"


namespace sim {
namespace {

struct ModelTypes {
    HeadModel model;
    int first;
    int last;
};
constexpr ModelTypes kModelTypes[] = {
    {HeadModel::T350K, 150, 152},
    {HeadModel::T24KL, 160, 161},
    {HeadModel::T470K, 170, 172},
};

// The versions are those the bus-monitor names go by: 0x21 head, 0x23 service module, 0x14
// drive, 0x15 and 0x53 clean modules, 0x12 lift module, 0x10 accessory module and charger.
struct ModelSlotRow {
    HeadModel model;
    ModuleSlot slot;
};
// clang-format off
constexpr ModelSlotRow kModelSlots[] = {
    {HeadModel::T350K, {1, 0, 0x21}}, {HeadModel::T350K, {3, 0, 0x14}},
    {HeadModel::T350K, {5, 0, 0x53}}, {HeadModel::T350K, {7, 0, 0x12}},
    {HeadModel::T350K, {8, 0, 0x12}}, {HeadModel::T350K, {12, 0, 0x10}},
    {HeadModel::T24KL, {1, 0, 0x21}}, {HeadModel::T24KL, {2, 0, 0x23}},
    {HeadModel::T24KL, {3, 0, 0x14}}, {HeadModel::T24KL, {4, 0, 0x15}},
    {HeadModel::T24KL, {5, 0, 0x12}}, {HeadModel::T24KL, {7, 0, 0x10}},
    {HeadModel::T470K, {1, 0, 0x21}}, {HeadModel::T470K, {3, 2, 0x14}},
    {HeadModel::T470K, {5, 0, 0x53}}, {HeadModel::T470K, {7, 0, 0x12}},
    {HeadModel::T470K, {8, 0, 0x12}}, {HeadModel::T470K, {10, 0, 0x10}},
    {HeadModel::T470K, {6, 0, 0x53}},
};
// clang-format on

// Types whose drive at node 3 differs from their model's.
struct DriveVariantOfType {
    int machineType;
    std::uint8_t variant;
};
constexpr DriveVariantOfType kDriveVariantsOfTypes[] = {{151, 3}};
constexpr std::uint8_t kDriveNode = 3;

}  // namespace

std::optional<HeadModel> HeadModelOf(int machineType) {
    for (const ModelTypes& row : kModelTypes) {
        if (machineType >= row.first && machineType <= row.last) return row.model;
    }
    return std::nullopt;
}

int HeadKindOfModel(HeadModel model) { return model == HeadModel::T24KL ? 2 : 1; }

std::vector<ModuleSlot> ModelSlotsOf(int machineType) {
    const std::optional<HeadModel> model = HeadModelOf(machineType);
    std::vector<ModuleSlot> slots;
    if (!model) return slots;
    for (const ModelSlotRow& row : kModelSlots) {
        if (row.model == *model) slots.push_back(row.slot);
    }
    for (const DriveVariantOfType& row : kDriveVariantsOfTypes) {
        if (row.machineType != machineType) continue;
        for (ModuleSlot& slot : slots) {
            if (slot.address == kDriveNode) slot.variant = row.variant;
        }
    }
    return slots;
}

}  // namespace sim
