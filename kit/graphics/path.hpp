// Paths: sub-paths of straight and arc segments, built through a matrix.
#pragma once

#include <vector>

#include "kit/core/object.hpp"

namespace Graphics {

struct PointF {
  double x = 0, y = 0;
};

struct RectF {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool IsEmpty() const { return x2 <= x1 && y2 <= y1; }
};

class Path : public Core::Object {
 public:
  // Empties a sub-path (any index >= 0 makes it exist).
  void InitSubPath(int sub);
  void Clear();
  int NoOfSubPaths() const { return int(subs_.size()); }
  int NoOfNodes(int sub) const;
  PointF Node(int sub, int i) const;
  bool IsClosed(int sub) const;

  // Nodes pass through the current matrix as they are added.
  void Begin(int sub, double x, double y);
  void AddLine(int sub, double x, double y);
  // An elliptic arc around (cx, cy); angles in degrees, counter-clockwise from
  // the positive x axis; edges: straight pieces (0: chosen from the size).
  void AddArc(int sub, double cx, double cy, double rx, double ry, double startAngle, double endAngle,
              int edges = 0);
  void Close(int sub);

  void InitMatrix();
  void Translate(double dx, double dy);
  void Scale(double sx, double sy);
  void Rotate(double angle);
  void PushMatrix();
  void PopMatrix();

  // Bounds of one sub-path, or of all with -1.
  RectF Bounds(int sub = -1) const;
  // Tells the views that stroke the path (property observers of "Path").
  void Changed();

 private:
  struct Sub {
    std::vector<PointF> nodes;
    bool closed = false;
  };
  struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  };
  PointF Apply(double x, double y) const;
  Sub& At(int sub);
  std::vector<Sub> subs_;
  Matrix m_;
  std::vector<Matrix> stack_;
};

}  // namespace Graphics
