// What the monitor container needs of each of its graph screens: the running
// flag, the start/stop toggle and switching the screen's current-tool
// observer and graph-event handler on and off.
#pragma once

#include "kit/views/views.hpp"

namespace Page {

class MonitorGraphPage : public Core::Group {
 public:
  // A capture is started.
  bool Running = false;
  // Starts a capture when none runs, stops the running one otherwise.
  virtual void StartStopProc() { Running = !Running; }
  // The container tracks only the visible graph screen.
  virtual void SetTracking(bool on) { tracking_ = on; }
  bool Tracking() const { return tracking_; }

 protected:
  bool tracking_ = false;
};

}  // namespace Page
