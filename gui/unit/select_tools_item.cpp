/*
 * Builds the tool-box row on the ToolIconRow base: one text for each column from Number to
 * Reading, then the backup and restore icons placed in their kColX columns. Layout reuses kColX,
 * so the row lines up with the box's header.
 */
#include "gui/unit/select_tools_item.hpp"

#include "kit/views/put.hpp"
#include "resources/palette.hpp"

namespace Unit {

void SelectToolsItem::Init() {
  // Reading + 1 makes nine texts, one for each column from Number through Reading.
  MakeColumns(Reading + 1);
  KeepWhole(Name, Model);
  MakeIcon();
  Texts[Number]->SetString("1");
  auto icon = [&](Col c, int frame, const char* name) {
    return Views::PutImage(*this, {kColX[c], 0, kColX[c + 1], 60}, name, "BitmapCommonIcons30", frame, Palette::Ink);
  };
  BackupIcon = icon(Backup, 76, "BackupIcon");
  RestoreIcon = icon(Restore, 77, "RestoreIcon");
  SetBounds({0, 0, kColX[Cols], 60});
}

void SelectToolsItem::UpdateLayout(Core::Point size) {
  // Reading + 2 gives the ten edges kColX[0] to kColX[9] (x 60 to 1190) that bound those nine text
  // columns.
  PlaceColumns(size, std::vector<int32_t>(kColX, kColX + Reading + 2));
  // The icon column is never highlighted.
  Selection->SetBounds({kIconWidth, 0, size.x, size.y});
}

}  // namespace Unit
