// Holds a native lock for a scope, through the module's lock and unlock functions.
#pragma once

namespace Application {

class ScopedLock {
 public:
  ScopedLock(void (*lock)(void), void (*unlock)(void)) : unlock_(unlock) { lock(); }
  ~ScopedLock() { unlock_(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  void (*unlock_)(void);
};

}  // namespace Application
