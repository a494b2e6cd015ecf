/*
 * Lists the automatic save and the numbered saves, and turns a click on one into a pending load.
 * RefreshRows reads the headers and notes in loadable which rows may be pressed; the base class
 * asks for that through AcceptsPress before a press can lead to ActOnRow. ActOnRow then has the
 * whole file checked, because a header that parses says nothing about the rest.
 */
#include "ui/slots/LoadWnd.h"

#include <exception>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/slots/SaveWnd.h"
#include "ui/slots/SlotSummary.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/ContextSettings.h"

LoadWnd& TheLoadWnd() {
  static LoadWnd window;
  return window;
}

void LoadWnd::Setup() {
  SetupSlots("load", 0);
}

void LoadWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  AttachSlots(newOwner, newPlayer, Sjis("ロードウィンドウ"));
  fileNames.Clear();
  fileNames.Set(0, "auto.sav");
  for (std::int32_t i = 1; i < kRows; ++i)
    fileNames.Set(static_cast<std::size_t>(i), SlotFileName(i));
  // No row takes a press until RefreshRows has read its header, which Open does before the window
  // appears.
  loadable.fill(false);
  PaintWhenSurfacesCome([this] { ClearRows(); });
}

SlotListWnd& LoadWnd::Other() {
  return TheSaveWnd();
}

void LoadWnd::RefreshRows() {
  ClearRows();
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const GameData* data = CurrentGameData();
  for (std::int32_t i = 0; i < kRows; ++i) {
    const std::optional<SlotHeader> header =
        ReadSlotHeader(fileNames.At(static_cast<std::size_t>(i)));
    // A missing and a damaged file both refuse presses; they differ only in the caption drawn
    // below.
    loadable[static_cast<std::size_t>(i)] = header.has_value() && !header->damaged;
    if (!header) {
      DrawRowCaption(i, i == 0 ? "no auto save" : "no save", ColorBlue);
      FrameRow(i);
      continue;
    }
    if (header->damaged) {
      ShowDamaged(i);
      FrameRow(i);
      continue;
    }
    SlotRowText text = data != nullptr ? SummariseSlot(*data, *header) : SlotRowText{};
    if (i == 0) text.date = Sjis("直前の自動セーブ");
    // DrawPresentRow paints in the context's current text colour, so the colour has to be chosen
    // first.
    dc.SetTextColour(i == 0 ? ColorYellow : ColorWhite);
    DrawPresentRow(i, text);
  }
}

void LoadWnd::ActOnRow(std::int32_t row) {
  SystemWindowLinks& links = SystemLinks();
  if (links.PlayMode() == 1) links.CloseWindowsBeforeLoad();
  const std::string& file = fileNames.At(static_cast<std::size_t>(row));
  GameData* data = CurrentGameData();
  bool sound = data != nullptr;
  if (sound) {
    try {
      // A bad file is reported by an exception, which becomes a refusal of this one row.
      data->CheckSaveFile(file);
    } catch (const std::exception&) {
      sound = false;
    }
  }
  if (!sound) {
    // The row still shows its old summary, so it is erased before the caption is drawn.
    ClearRow(row);
    ShowDamaged(row);
    FrameRow(row);
    Redraw(0, false);
    // From here AcceptsPress refuses the row until a refresh finds its header good again.
    loadable[static_cast<std::size_t>(row)] = false;
    talk::PlayEffect(*this, "error1");
    return;
  }
  talk::PlayEffect(*this, "decide1");
  links.SetLoadTarget(file, kLoadMarker);
  if (owner != nullptr && owner->owner != nullptr) {
    (new FadeOutSheet(6, *owner->owner))->Start(kFadeFrames);
  }
}

bool LoadWnd::OnHover(std::int32_t x, std::int32_t y) {
  const bool handledOffRows = SystemLinks().PlayMode() == 0;
  const std::int32_t row = RowAt(ScreenToContent(x, y), 0, kRows - 1);
  if (row == Unset) {
    TheHelpWnd().Close(false);
    OnLeave();
    return handledOffRows;
  }
  if (!HoverRow(row)) return handledOffRows;
  return true;
}
