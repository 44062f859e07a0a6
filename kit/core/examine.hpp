// Inspection for tests: find views, read their state, dump the tree, save PNGs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/core/view.hpp"

namespace Core {

// Depth-first, in drawing order; the starting view included.
std::vector<Ref<View>> FindViews(const Ref<View>& from, const std::function<bool(View&)>& match);
// Class as ClassName() gives it ("Views::Text") or its last part ("Text").
std::vector<Ref<View>> FindByClass(const Ref<View>& from, const std::string& cls);
Ref<View> FindByName(const Ref<View>& from, const std::string& name);
// Views whose text equals text, as stored or as shown (specials resolved);
// with shownOnly, only views shown on screen (visible with all their owners).
std::vector<Ref<View>> FindByText(const Ref<View>& from, const std::string& text, bool shownOnly = false);
Ref<View> FindFirstByText(const Ref<View>& from, const std::string& text, bool shownOnly = true);
// The shown text of a view (UTF-8), its frame number, its colour (0 when none).
std::string TextOf(const View& v);
int FrameOf(const View& v);
uint32_t ColorOf(const View& v);
// Every shown text under from, in drawing order.
std::vector<std::string> ShownTexts(const Ref<View>& from);

// One line per view: indent, class, name, bounds, flags, text and details.
std::string DumpTree(const Ref<View>& from);

// Draws a view (with its children) alone into a PNG of its size over
// background; returns true when written.
bool SaveViewPng(const Ref<View>& view, const std::string& path, uint32_t background = 0xFFFFFFFF);
// Redraws everything of a root into a surface and writes it.
bool SaveRootPng(const Ref<Root>& root, const std::string& path);

}  // namespace Core
