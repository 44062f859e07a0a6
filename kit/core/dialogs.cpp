// Dialogs of a group: presenting and dismissing, with or without transitions.
#include "kit/core/view.hpp"

#include <algorithm>

#include "kit/effects/effects.hpp"

namespace Core {

void Group::PresentDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& present,
                          const Ref<Effects::Transition>& dismiss, bool combine) {
  // A null dialog, or a group presenting itself, is ignored.
  if (!dialog || dialog.get() == this) return;
  pendingOps_.push_back({dialog, present, true, combine});
  // The dismiss transition is remembered now, used when it is dismissed.
  auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](auto& r) { return r.dialog == dialog; });
  if (it != dialogs_.end()) it->dismiss = dismiss;
  else dialogs_.push_back({dialog, dismiss});
  RunDialogOps();
}

void Group::DismissDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& overriding, bool combine) {
  if (!dialog) return;
  auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](auto& r) { return r.dialog == dialog; });
  if (it == dialogs_.end()) return;
  Ref<Effects::Transition> tr = overriding ? overriding : it->dismiss;
  // The dialog leaves the list immediately, before any transition runs, so a present still queued
  // for it will skip it and IsDialog reports false from here on.
  dialogs_.erase(it);
  pendingOps_.push_back({dialog, tr, false, combine});
  RunDialogOps();
}

void Group::SwitchToDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& present,
                           const Ref<Effects::Transition>& dismiss, const Ref<Effects::Transition>& overrideDismiss,
                           bool combine) {
  // Does nothing when the requested dialog is already on top.
  Ref<Group> top = TopDialog();
  if (top == dialog) return;
  if (top) DismissDialog(top, overrideDismiss, combine);
  // The new one comes together with the old one's leaving.
  PresentDialog(dialog, present, dismiss, top != nullptr || combine);
}

std::vector<Ref<Group>> Group::Dialogs() const {
  std::vector<Ref<Group>> out;
  for (auto& r : dialogs_) out.push_back(r.dialog);
  return out;
}

Ref<Group> Group::TopDialog() const { return dialogs_.empty() ? nullptr : dialogs_.back().dialog; }

bool Group::IsDialog(const Group* g) const {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [&](auto& r) { return r.dialog.get() == g; });
}

// Operations start in order. A non-combined operation waits while any fader runs, and FaderDone
// calls this again when one finishes.
void Group::RunDialogOps() {
  while (!pendingOps_.empty()) {
    // A new step waits for the running one; a combined operation joins it.
    if (!runningFaders_.empty() && !pendingOps_.front().combine) return;
    DialogOp op = pendingOps_.front();
    pendingOps_.erase(pendingOps_.begin());
    StartDialogOp(op);
  }
}

void Group::StartDialogOp(const DialogOp& op) {
  const Ref<Group>& d = op.dialog;
  if (op.present) {
    if (!IsDialog(d.get())) return;  // dismissed before it came
    if (d->Owner() != this) Add(d);
    else RestackTop(d);
    if (!op.transition) {
      // Without a transition the dialog is centred at once: in an 1280x800 owner, a 760x560 dialog
      // goes to (260, 120).
      Point o = bounds_.Size(), s = d->Bounds().Size();
      d->SetPosition({(o.x - s.x) / 2, (o.y - s.y) / 2});
      return;
    }
  } else {
    if (d->Owner() != this) return;
    if (!op.transition) {
      // A dialog presented again after this dismissal was queued stays in place.
      if (!IsDialog(d.get())) Remove(d);
      return;
    }
  }
  auto fader = New<Effects::Fader>();
  Ref<Effects::Transition> tr = op.transition;
  Point from = d->Bounds().Origin();
  // The callbacks hold the owner only weakly, so a fader that outlives its group applies nothing.
  // The dialog is held strongly until the fader ends.
  WeakRef<Group> weakOwner = std::dynamic_pointer_cast<Group>(weak_from_this().lock());
  bool present = op.present;
  // A duration of 0 or less becomes 1.
  fader->CycleDuration = std::max(1, tr->Duration);
  fader->timing = tr->timing;
  fader->apply = [weakOwner, d, tr, present, from](double t) {
    if (auto o = weakOwner.lock()) tr->Apply(*o, *d, present, t, from);
  };
  Effects::Fader* raw = fader.get();
  fader->done = [weakOwner, d, present, raw]() {
    if (auto o = weakOwner.lock()) o->FaderDone(raw, d, present);
  };
  if (!present) {
    // Ends with the dialog taken out; its look is reset for a later presentation.
    fader->done = [weakOwner, d, present, raw, tr]() {
      if (auto o = weakOwner.lock()) {
        tr->Reset(*d);
        o->FaderDone(raw, d, present);
      }
    };
  }
  runningFaders_.push_back(fader);
  // The transition is applied at t = 0 before the fader is enabled, so the dialog starts from its
  // initial look.
  tr->Apply(*this, *d, present, 0, from);
  fader->SetEnabled(true);
}

void Group::FaderDone(Effects::Effect* fader, const Ref<Group>& dialog, bool present) {
  Ref<Object> keep;
  auto it = std::find_if(runningFaders_.begin(), runningFaders_.end(), [&](auto& f) { return f.get() == fader; });
  if (it != runningFaders_.end()) {
    keep = *it;  // the fader finishes its own call
    runningFaders_.erase(it);
  }
  // Removal happens only if the dialog was not presented again during the fade and this group
  // still owns it.
  if (!present && !IsDialog(dialog.get()) && dialog->Owner() == this) Remove(dialog);
  RunDialogOps();
}

}  // namespace Core
