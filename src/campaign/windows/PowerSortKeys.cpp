#include "campaign/windows/PowerSortKeys.h"

#include "script/GameData.h"
#include "world/power/PowerData.h"

std::int32_t TextSortKey(std::string_view text) {
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) : 0u;
  };
  const std::uint32_t key = ((127u - (byte(0) & 127u)) << 24) | ((255u - byte(1)) << 16) |
                            ((255u - byte(2)) << 8) | (255u - byte(3));
  return static_cast<std::int32_t>(key);
}

std::vector<std::int32_t> ComputePowerSortKeys(const std::vector<PowerData*>& powers,
                                               GameData& data, const PowerData* reference,
                                               std::int32_t key) {
  std::vector<std::int32_t> keys;
  keys.reserve(powers.size());
  for (PowerData* power : powers) {
    std::int32_t value = 0;
    switch (key) {
      case 0:
        value = TextSortKey(power->id);
        break;
      case 1:
        value = power == reference ? 200 : data.GetFriendship(reference, power);
        break;
      case 2:
        value = power->SumSpotStrength();
        break;
      case 3:
        value = power->GetIncome();
        break;
      case 4:
        value = power->money;
        break;
      case 5:
        value = static_cast<std::int32_t>(power->territories.size());
        break;
      case 6:
        value = power->CountSpotMembers();
        break;
      default:
        break;
    }
    keys.push_back(value);
  }
  return keys;
}
