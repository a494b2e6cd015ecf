/*
 * Lists the numbered slots and writes the running game into the one clicked. Row 0 is only a
 * label: the press test, the hover search and the reading loop all start at row 1. After a save,
 * RefreshRows(true) reads the files back, so the rows show what is on disk and not what was meant
 * to be written.
 */
#include "ui/slots/SaveWnd.h"

#include <exception>

#include "core/Sjis.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SlotSummary.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/ContextSettings.h"
#include "world/game/SaveHeader.h"

SaveWnd& TheSaveWnd() {
  static SaveWnd window;
  return window;
}

void SaveWnd::Setup() {
  SetupSlots("save", 1);
}

void SaveWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  AttachSlots(newOwner, newPlayer, Sjis("セーブウィンドウ"));
  fileNames.Clear();
  // Row 0 gets the name "save0.sav" only to keep row and index equal; this class neither reads nor
  // writes it.
  for (std::int32_t i = 0; i < kRows; ++i)
    fileNames.Set(static_cast<std::size_t>(i), SlotFileName(i));
  // RefreshRows sets no colour for present rows, so DrawPresentRow relies on the white chosen
  // here.
  PaintWhenSurfacesCome([this] {
    if (ContentSurface().dc != nullptr) ContentSurface().dc->SetTextColour(ColorWhite);
  });
}

SlotListWnd& SaveWnd::Other() {
  return TheLoadWnd();
}

void SaveWnd::RefreshRows(bool onlyWhenOpen) {
  if (onlyWhenOpen && !IsOpen(true)) return;
  ClearRows();
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  FrameRow(0);
  DrawRowCaption(0, "auto save", ColorWhite);
  const GameData* data = CurrentGameData();
  for (std::int32_t i = 1; i < kRows; ++i) {
    const std::optional<SlotHeader> header =
        ReadSlotHeader(fileNames.At(static_cast<std::size_t>(i)));
    if (!header) {
      DrawButton(rowRects[static_cast<std::size_t>(i)], dc, "no save");
      continue;
    }
    if (header->damaged) {
      // Still a slot to write into.
      DrawButton(rowRects[static_cast<std::size_t>(i)], dc, {});
      ShowDamaged(i);
      continue;
    }
    DrawPresentRow(i, data != nullptr ? SummariseSlot(*data, *header) : SlotRowText{});
  }
  // The plain refresh leaves the redraw to its caller; in Open the opening that follows brings the
  // rows to the screen.
  if (onlyWhenOpen) Redraw(0, false);
}

void SaveWnd::ActOnRow(std::int32_t row) {
  GameData* data = CurrentGameData();
  if (data == nullptr) return;
  try {
    // Failure arrives as an exception. With no text in it, the fixed message below is shown, so
    // the player never gets an empty error.
    data->SaveGame(fileNames.At(static_cast<std::size_t>(row)), BuildSaveHeader(*data));
  } catch (const std::exception& failure) {
    // The old file stays as it was; the player must know that this slot
    // does not hold the game now.
    const std::string message = failure.what();
    SystemLinks().ShowError(message.empty() ? Sjis("セーブデータを書き込めませんでした") : message);
    RefreshRows(true);
    return;
  }
  RefreshRows(true);
  talk::PlayEffect(*this, "decide1");
}

bool SaveWnd::OnHover(std::int32_t x, std::int32_t y) {
  // Starting at row 1 makes the automatic save's label count as empty space, which closes the help
  // window.
  const std::int32_t row = RowAt(ScreenToContent(x, y), 1, kRows - 1);
  if (row == Unset) {
    TheHelpWnd().Close(false);
    OnLeave();
    return false;
  }
  return HoverRow(row);
}
