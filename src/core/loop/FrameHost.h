#pragma once

// What the frame pump needs of the window and the graphics device: taking a
// waiting message to the window procedure, surviving a lost device, clearing
// and presenting. The application shell implements it over the platform
// layer and hands it to the task list at start-up; a test gives its own.

class FrameHost {
 public:
  virtual ~FrameHost() = default;

  enum class Message {
    None,     // nothing was waiting
    Handled,  // one message was taken and dispatched
    Quit,     // the quit message was taken
  };
  virtual Message PumpMessage() = 0;

  // When the device was lost and can be reset now, resets it and re-applies
  // the render states; when the reset fails, asks the window to close.
  virtual void RestoreLostDevice() = 0;
  // True while the last presentation found the device lost.
  virtual bool IsDeviceLost() = 0;

  // Clears the back buffer to opaque black.
  virtual void ClearToBlack() = 0;
  // Presents the back buffer, keeping the result for the two calls above.
  virtual void Present() = 0;

  // Asks the window to close through its normal close path.
  virtual void RequestClose() = 0;

  // Called after every frame that ran its task pass (drawn or not).
  virtual void FrameDone() {}
  // Whether the frame about to end is drawn; a host whose frames nobody
  // looks at (the headless driver between screenshots) skips the drawing,
  // while every frame's update still runs.
  virtual bool WantsDrawing() { return true; }
};
