#include "app/Shell.h"

#include <memory>

#include "app/GameManager.h"
#include "app/LoadingPhase.h"
#include "app/PlatformFrameHost.h"
#include "app/ScenarioChooser.h"
#include "app/WindowProcedure.h"
#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/CommandLine.h"
#include "core/loop/DebugPaper.h"
#include "core/loop/Options.h"
#include "core/view/Device.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/input/Input.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/CloseRequest.h"
#include "platform/sys/Files.h"
#include "platform/sys/Process.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/ScenarioList.h"
#include "platform/window/Window.h"

namespace {

platform::WindowMode ToWindowMode() {
  if (BorderlessFullScreen) return platform::WindowMode::BorderlessFullScreen;
  if (Windowed == 0) return platform::WindowMode::FullScreen;
  return platform::WindowMode::Windowed;
}

// Makes the device with the shared vertex buffer and calibrates the camera.
std::unique_ptr<platform::GraphicsDevice> CreateDevice() {
  platform::DeviceParams params;
  params.backBufferWidth = ScreenWidth;
  params.backBufferHeight = ScreenHeight;
  params.vertexCapacity = VertexCapacity;
  std::unique_ptr<platform::GraphicsDevice> device = platform::GraphicsDevice::Create(params);
  if (!device) return device;
  ApplyCameraCalibration(*device);
  return device;
}

class ShutdownGuard {
 public:
  ~ShutdownGuard() {
    TheGameManager().task.SetHost(nullptr);
    // Everything drawn goes before the device; a battle still running when
    // the window closed goes with its units before their model.
    TheGameManager().ReleaseScene();
    D3DDevice = nullptr;
    device.reset();
    platform::FreeCursor();
    platform::ShutdownVideo();
  }
  std::unique_ptr<platform::GraphicsDevice> device;
};

int Fail(const char* utf8Message) {
  // A close requested while the message is shown ends as the failure does.
  platform::SetCloseExitCode(ExitFailure);
  platform::ShowFailure(Sjis(utf8Message));
  return ExitFailure;
}

}  // namespace

void ResetEngineState() {
  ResetOptions();
  TheGameManager().Reset();
  ResetLoadingPhase();
  platform::ResetMessages();
  platform::ResetInput();
  platform::ResetCloseRequest();
  D3DDevice = nullptr;
}

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

int RunEngine(const EngineStart& start) {
  ResetEngineState();
  // A new run has not begun to close, and would end with 0.
  platform::ResetCloseGuardState();
  UnattendedGame = start.unattended;
  if (start.endOtherInstances) platform::KillOtherInstances();

  const CommandLineSettings settings = ParseCommandLine(SplitCommandLine(start.commandLine));

  ShutdownGuard shutdown;
  if (!platform::InitVideo()) return Fail("DirectX9の初期化に失敗しました");
  const platform::Size desktop = platform::DesktopSize();
  ApplyCommandLine(settings, desktop);

  constexpr const char* kCursorFile = "a_system/mouse.cur";
  if (!platform::LoadCursorFile(kCursorFile) &&
      platform::FileSize(kCursorFile).value_or(0) > platform::kMostCursorFileBytes) {
    ReportRefusedFile(kCursorFile, Sjis("大きすぎます（1MBまで）"));
  }
  platform::SetWindowProcedure(EngineWindowProcedure);
  if (!platform::CreateMainWindow(ToWindowMode(), ScreenWidth, ScreenHeight)) {
    return Fail("ウィンドウの初期化に失敗しました");
  }

  const bool listMade = FindScenarioFolders();
  ReadDebugPaper();
  // A scenario named by the debug file needs no choice: the list goes before
  // the window is shown. Without a list and without a scenario there is
  // nothing to play.
  if (!ScenarioFolder.empty()) platform::TheScenarioList().Destroy();
  if (!listMade && ScenarioFolder.empty()) return Fail("シナリオフォルダが存在しません");

  platform::ShowMainWindow();
  if (start.afterWindowShown) start.afterWindowShown();
  if (!ChooseScenario(start.whileChoosing)) return ExitNormal;

  shutdown.device = CreateDevice();
  if (!shutdown.device) return Fail("「DirectX9」の初期化に失敗しました");
  D3DDevice = shutdown.device.get();

  PlatformFrameHost host;
  host.onFrameDone = start.afterFrame;
  host.drawsFrame = start.drawsFrame;
  TheGameManager().task.SetHost(&host);
  return RunGame(start.beforeMainLoop, start.afterProgressDrawn);
}
