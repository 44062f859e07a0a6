// Kit views: the view tree, its invalidation and the root that takes input.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/core/object.hpp"
#include "kit/core/string.hpp"

namespace Effects {
class Transition;
class Effect;
}

namespace Core {

enum class KeyCode { NoKey, Ok, Exit, Up, Down, Left, Right, Menu };

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

// Half-open rectangle: x1,y1 inside, x2,y2 outside.
struct Rect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t W() const { return x2 - x1; }
  int32_t H() const { return y2 - y1; }
  Point Origin() const { return {x1, y1}; }
  Point Size() const { return {x2 - x1, y2 - y1}; }
  Point Center() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
  bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
  bool Contains(Point p) const { return p.x >= x1 && p.x < x2 && p.y >= y1 && p.y < y2; }
  Rect Intersect(const Rect& o) const;
  Rect Union(const Rect& o) const;
  Rect Move(Point d) const { return {x1 + d.x, y1 + d.y, x2 + d.x, y2 + d.y}; }
  Rect Inflate(int32_t d) const { return {x1 - d, y1 - d, x2 + d, y2 + d}; }
  static Rect At(Point origin, Point size) { return {origin.x, origin.y, origin.x + size.x, origin.y + size.y}; }
  bool operator==(const Rect&) const = default;
};

// How a view follows its owner's size changes.
enum LayoutFlags : uint32_t {
  AlignToLeft = 1,
  AlignToTop = 2,
  AlignToRight = 4,
  AlignToBottom = 8,
  ResizeHorz = 16,
  ResizeVert = 32,
};

// View states passed to UpdateViewState.
enum ViewState : uint32_t {
  StateVisible = 1,
  StateEnabled = 2,
  StateSelected = 4,
  StateFocused = 8,
  StateModal = 16,
};

class Group;
class Root;

class View : public Object {
 public:
  ~View() override;
  // Told of every view as it goes away (what the kit keeps for a view, such
  // as its scaled pictures, goes with it); null: nobody listens.
  static void (*Gone)(const View* view);

  Rect Bounds() const { return bounds_; }
  virtual void SetBounds(const Rect& r);
  void SetPosition(Point p) { SetBounds(bounds_.Move(p - bounds_.Origin())); }
  void SetSize(Point s) { SetBounds(Rect::At(bounds_.Origin(), s)); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Opacity() const { return opacity_; }
  void SetOpacity(int v);
  Group* Owner() const { return owner_; }
  Root* GetRoot() const;
  // Visible with all its owners, and attached to a root.
  bool IsShown() const;

  // Name for tests and the tree dump.
  std::string Name;
  // LayoutFlags: how the view follows its owner's size; 0 keeps the bounds.
  uint32_t Layout = 0;

  // Marks an area (in the owner's coordinates) for redraw.
  void InvalidateArea(const Rect& area);
  void Invalidate() { InvalidateArea(bounds_); }
  // The bounds in root coordinates.
  Rect AbsoluteBounds() const;

  // Draws the part of the view inside clip (canvas coordinates); origin is the
  // owner's top-left on the canvas; opacity is the view's own (0..255).
  virtual void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) {}
  // Whether the view paints every pixel of area (owner's coordinates) opaque,
  // so that nothing beneath it shows there.
  virtual bool Covers(const Rect& area) const { return false; }
  // The largest part of area (owner's coordinates) known to be painted
  // opaque by the view, as one rectangle; empty when there is none.
  virtual Rect Cover(const Rect& area) const { return Covers(area) ? area : Rect{}; }

  // Inspection: class name ("Views::Text"), the shown text, a frame number
  // (-1 none), a colour, and extra details for the tree dump.
  virtual std::string ClassName() const;
  virtual String InspectText() const { return {}; }
  virtual int InspectFrame() const { return -1; }
  virtual bool InspectColor(uint32_t& color) const { return false; }
  virtual std::string InspectDetails() const { return {}; }

 protected:
  friend class Group;
  friend class Root;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  int opacity_ = 255;
  Group* owner_ = nullptr;
};

class Group : public View {
 public:
  ~Group() override;
  void Add(const Ref<View>& view);
  // Adds view right above below (or at the bottom when below is null).
  void AddAbove(const Ref<View>& view, const Ref<View>& below);
  void Remove(const Ref<View>& view);
  void RestackTop(const Ref<View>& view);
  void RestackBottom(const Ref<View>& view);
  // Moves view by delta places in the drawing order (positive: towards the top).
  void Restack(const Ref<View>& view, int delta);
  int IndexOf(const View* view) const;
  const std::vector<Ref<View>>& Children() const { return children_; }
  void SetBounds(const Rect& r) override;

  void Draw(cairo_t* cr, const Rect& clip, Point origin, int opacity) override;
  bool Covers(const Rect& area) const override;
  Rect Cover(const Rect& area) const override;
  // Area in this group's coordinates that needs a redraw; passed up to the root.
  // from: the child it comes through (null: called on the group itself, only
  // to draw the area again).
  virtual void InvalidateChildArea(const Rect& area, const View* from = nullptr);
  // Layout hook: called when the size changes (after children with Layout
  // flags follow). A size set while the group is still being built (in its
  // constructor or Init) calls it once the group is complete.
  virtual void UpdateLayout(Point size) {}
  // Whether the group is complete (made by Core::New, or added to an owner).
  bool IsBuilt() const { return built_; }
  void Built() override;
  // View-state hook: called before the next redraw after InvalidateViewState,
  // and when the selected state given by a list changes.
  virtual void UpdateViewState(uint32_t state) {}
  void InvalidateViewState();
  // The same, but the hook runs only before the next redraw: for work that
  // only the picture needs, done at most once a frame however often asked.
  void InvalidateViewStateForRedraw();
  uint32_t GetViewState() const;
  bool Selected() const { return selected_; }
  // Set by lists for their rows.
  void SetSelected(bool on);
  // Key handling: return true when the key was taken.
  virtual bool HandleKey(KeyCode key, bool down);
  // Where in the tree is this group, relative to the root.
  Point AbsoluteOrigin() const;
  // Runs a pending view-state update now (also done by every pass and redraw).
  void FlushViewState();

  // Scale about the centre while drawing (transitions).
  void SetRenderScale(double s);
  double RenderScale() const { return scale_; }

  // Dialogs: groups presented inside this group. Without a transition a
  // dialog is centred and shown at once; with one, it moves as the transition
  // says. Operations run one after the other; combine joins an operation to
  // the one running.
  void PresentDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& present = nullptr,
                     const Ref<Effects::Transition>& dismiss = nullptr, bool combine = false);
  // Dismisses with the overriding transition, else the one given at present.
  void DismissDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& overriding = nullptr,
                     bool combine = false);
  // Replaces the top dialog by another one.
  void SwitchToDialog(const Ref<Group>& dialog, const Ref<Effects::Transition>& present = nullptr,
                      const Ref<Effects::Transition>& dismiss = nullptr,
                      const Ref<Effects::Transition>& overrideDismiss = nullptr, bool combine = false);
  // Dialogs presented (bottom first), the top one, and whether a transition runs.
  std::vector<Ref<Group>> Dialogs() const;
  Ref<Group> TopDialog() const;
  bool IsDialog(const Group* g) const;
  bool DialogTransitionRunning() const { return !runningFaders_.empty() || !pendingOps_.empty(); }

  // Modality: while this group is the top of the modal stack only it (and
  // what it holds) receives touches and keys.
  void BeginModal();
  void EndModal();

 protected:
  friend class Effects::Transition;
  friend class Root;
  struct DialogRecord {
    Ref<Group> dialog;
    Ref<Effects::Transition> dismiss;
  };
  struct DialogOp {
    Ref<Group> dialog;
    Ref<Effects::Transition> transition;
    bool present = true;
    bool combine = false;
  };
  void RunDialogOps();
  void StartDialogOp(const DialogOp& op);
  void FaderDone(Effects::Effect* fader, const Ref<Group>& dialog, bool present);
  // A child was added or removed.
  virtual void ChildrenChanged() {}
  std::vector<DialogRecord> dialogs_;
  std::vector<DialogOp> pendingOps_;
  std::vector<Ref<Effects::Effect>> runningFaders_;

  void RunPendingLayout();
  // Draws the children first..end-1 over clip, but those hidden by an opaque
  // one of them above.
  void DrawChildren(cairo_t* cr, const Rect& clip, Point mine, bool occlusion, size_t first = 0,
                    size_t end = SIZE_MAX);
  std::vector<Ref<View>> children_;
  bool built_ = false;
  bool layoutPending_ = false;
  bool selected_ = false;
  bool viewStatePending_ = false;
  // On the root's path to a kept picture: the children before this index lie
  // beneath it (SIZE_MAX: not on it).
  size_t keptSplit_ = SIZE_MAX;
  // A change that came through child from, at area (root coordinates).
  void NoteKeptChange(const Rect& area, const View* from);
  double scale_ = 1.0;
  void OnViewStateSignal(Object* sender);
};

// Makes a view of class T, gives it its bounds and name and adds it on top of
// owner: one line per view in a layout. The tree dump and FindByName show it
// by that name.
template <class T, class... A>
Ref<T> Put(Group& owner, const Rect& bounds, const std::string& name = {}, A&&... args) {
  Ref<T> v = New<T>(std::forward<A>(args)...);
  v->Name = name;
  v->SetBounds(bounds);
  owner.Add(v);
  return v;
}
template <class T, class G, class... A>
Ref<T> Put(const Ref<G>& owner, const Rect& bounds, const std::string& name = {}, A&&... args) {
  return Put<T>(static_cast<Group&>(*owner), bounds, name, std::forward<A>(args)...);
}

class Root : public Group {
 public:
  void Init() override;
  ~Root() override;
  // The most recently created root that is alive.
  static Root* Current();

  // Input from the main loop.
  bool DriveKeyboardHitting(KeyCode key, int charCode, bool down);
  bool DriveMultiTouchHitting(bool down, int finger, Point pos);
  bool DriveMultiTouchMovement(int finger, Point pos);

  bool DoesNeedUpdate() const;
  // The display shows a frame every FramePeriodMs: whatever changes within a
  // frame is drawn together once the period since the last redraw is over.
  // Whether a redraw is due at now (ms); ms until it is (0: now, -1: nothing changed).
  bool FrameDue(int64_t now) const { return UntilFrame(now) == 0; }
  int64_t UntilFrame(int64_t now) const;
  // Update, as the redraw of the frame at now.
  std::vector<Rect> UpdateFrame(cairo_t* cr, int64_t now);
  static constexpr int64_t FramePeriodMs = 16;
  void InvalidateChildArea(const Rect& area, const View* from = nullptr) override;
  const std::vector<Rect>& DirtyAreas() const { return dirty_; }
  // Redraws the changed areas into the canvas; returns them and forgets them.
  std::vector<Rect> Update(cairo_t* cr);
  // Paints one area of the canvas (background and views) without touching the
  // list of changed areas.
  void Paint(cairo_t* cr, const Rect& area);
  // Redraws everything (tests, PNG snapshots).
  void InvalidateAll() { InvalidateChildArea({0, 0, bounds_.W(), bounds_.H()}); }

  // The background colour of the screen (red in the lowest byte).
  uint32_t background = 0xFF202020;

  // Last key seen (tests and the bare screen).
  KeyCode lastKey = KeyCode::NoKey;
  int keyPresses = 0;

  // Groups with a pending view-state update (run before drawing).
  void QueueViewState(const Ref<Group>& g);
  void FlushViewStates();

  // The modal stack, bottom first; the top one that is still shown receives input.
  void BeginModal(const Ref<Group>& g);
  void EndModal(const Ref<Group>& g);
  std::vector<Ref<Group>> ModalStack() const;
  Ref<Group> ModalGroup() const;
  // Fingers currently down on a handler.
  int ActiveTouches() const { return int(captures_.size()); }
  // Aborts every touch in progress (as a release taken over).
  void CancelTouches();

 protected:
  struct Capture {
    int finger = 0;
    WeakRef<View> handler;
    Point start;
    std::vector<WeakRef<View>> below;  // handlers under the press point, top first
    bool retargeted = false;
  };
  friend class Group;
  Capture* FindCapture(int finger);
  // While a pop-up shows, the picture of all that is drawn beneath it is kept
  // and drawn again only where a view beneath changes. The pop-up is the top
  // dialog of the root or of a whole-screen group on top of it, as deep as
  // they go.
  struct Beneath {
    cairo_surface_t* surface = nullptr;
    std::vector<WeakRef<Group>> path;  // from the root to the pop-up's owner
    std::vector<size_t> split;         // per group: its children beneath (the next group's index, the pop-up's)
    std::vector<const View*> views;    // what the picture shows: per group its children up to the split
    uint32_t background = 0;
    std::vector<Rect> stale;  // areas that changed since they were drawn
  };
  // The path to the top pop-up drawn on cr's target, when a kept picture can
  // stand for what is beneath it; false when there is none.
  bool FindPopup(cairo_t* cr, std::vector<Group*>& path, std::vector<size_t>& split);
  // Paints area from the kept picture, drawing its changed parts first, and
  // what lies above it; false when it cannot be kept.
  bool PaintKept(cairo_t* cr, const Rect& area, const std::vector<Group*>& path, const std::vector<size_t>& split);
  // Forgets the path (and the picture, unless keep).
  void DropBeneath(bool keep);
  void AddStale(const Rect& area);
  // Background and children first..end-1 over area.
  void PaintLayers(cairo_t* cr, const Rect& area, size_t first, size_t end);
  Beneath beneath_;
  int64_t lastFrame_ = -1;  // when the last frame was redrawn, -1 never
  std::vector<Rect> dirty_;
  std::vector<WeakRef<Group>> pendingStates_;
  std::vector<WeakRef<Group>> modal_;
  std::vector<Capture> captures_;
};

}  // namespace Core
