#pragma once

// What the player's input on the title menu, the scenario selection and the
// choice of power needs of the screens it points at: the title menu
// entries, the scenario discs with their prologue band, the territory icons
// of the opening, and the windows it opens (help, load, tool, power panel,
// person list, powers list, details). Their owners implement it; the
// defaults answer "nothing there".

#include <cstdint>
#include <string>

class PowerData;
class SpotData;

class SelectionScreens {
 public:
  virtual ~SelectionScreens() = default;

  // ---- Title menu: entries 0 to 5 ----
  // Shown, not moving, and its rectangle holds the map point.
  virtual bool HitTitleEntry(std::int32_t /*index*/, std::int32_t /*x*/, std::int32_t /*y*/) const {
    return false;
  }
  // On: highlighted and its bounce restarted; off: highlight cleared.
  virtual void PointTitleEntry(std::int32_t /*index*/, bool /*on*/) {}
  virtual std::string TitleEntryHelp(std::int32_t /*index*/) const { return {}; }
  // Its click pulse restarts.
  virtual void ClickTitleEntry(std::int32_t /*index*/) {}
  virtual void SetGameMode(std::int32_t /*difficulty*/) {}
  virtual void OpenLoadWindow(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The load window is open and not flying out.
  virtual bool IsLoadWindowOpen() const { return false; }
  // The flight starts at (x, y); Unset coordinates for none.
  virtual void OpenToolWindow(std::int32_t /*x*/, std::int32_t /*y*/, bool /*centred*/) {}

  // ---- Help window and button flash ----
  virtual bool IsHelpOpen() const { return false; }
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}
  virtual void HideFlash() {}

  // ---- Scenario discs ----
  virtual std::int32_t DiscCount() const { return 0; }
  virtual bool HitDisc(std::int32_t /*index*/, std::int32_t /*x*/, std::int32_t /*y*/) const {
    return false;
  }
  virtual void SetDiscHover(std::int32_t /*index*/, bool /*on*/) {}
  // The disc's scenario is taken and the screen fades out to the loading.
  virtual void ChooseDisc(std::int32_t /*index*/) {}
  // The prologue band is open and not fading.
  virtual bool IsPrologueSettled() const { return false; }
  virtual void WheelPrologue(std::int32_t /*delta*/) {}
  virtual void ScrollPrologue(std::int32_t /*pixels*/) {}
  // The arrow keys, held or pressed.
  virtual bool UpKey() const { return false; }
  virtual bool DownKey() const { return false; }

  // ---- The choice of power ----
  // The territory icon under the map point; null for none.
  virtual SpotData* SpotAt(std::int32_t /*x*/, std::int32_t /*y*/) const { return nullptr; }
  // Alpha 128 and a bounce when on; alpha 255 and its marks cleared when off.
  virtual void HoverSpot(SpotData& /*spot*/, bool /*on*/) {}
  virtual void PulseSpot(SpotData& /*spot*/) {}
  virtual void MarkPowerSpots(PowerData& /*power*/) {}
  virtual void ShowSpotInfo(SpotData& /*spot*/) {}
  virtual void OpenSpotDetail(SpotData& /*spot*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void CloseDetails() {}
  // The power confirmation panel: open and settled (not flying).
  virtual bool IsPowerPanelSettled() const { return false; }
  virtual void ShowPowerPanel(PowerData& /*power*/) {}
  // The person list of the power; null lists the roaming persons.
  virtual void OpenPersonList(PowerData* /*power*/) {}
  virtual bool IsPersonListSettled() const { return false; }
  virtual void ClosePersonList() {}
  virtual void OpenPowersList() {}
  virtual bool IsPowersListSettled() const { return false; }
  virtual void ClosePowersList() {}

  // ---- The strategy map ----
  // The second hiring window for the territory.
  virtual void OpenSpotHiring(SpotData& /*spot*/) {}
};
