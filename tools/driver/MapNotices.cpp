#include "MapNotices.h"

#include <cstdio>
#include <string>

#include "battle/sides/player/WindowTable.h"
#include "battle/ui/screen/Cutin.h"
#include "campaign/windows/MenuWnd.h"
#include "platform/sys/TextCodec.h"

void TellMapNotices(std::int32_t frame) {
  static std::string status;
  static bool picture = false;
  const std::string& line = TheWindowTable().powerPanel.statusLine;
  if (line != status) {
    status = line;
    std::fprintf(stderr, "driver: power panel status at frame %d: %s\n", static_cast<int>(frame),
                 platform::Cp932ToUtf8(line).c_str());
  }
  const bool shown = Cutin::Standing() != nullptr || Cutin::Entering() != nullptr;
  if (shown && !picture) {
    std::fprintf(stderr, "driver: a picture cut-in at frame %d\n", static_cast<int>(frame));
  }
  picture = shown;
}
