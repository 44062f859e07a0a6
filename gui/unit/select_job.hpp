// The modal "Select job" chooser: the stored jobs with their step and screw
// counts, scrolling when they do not fit. A touched row is the choice
// (OnSelect); the opener reads List->SelectedItem() or ChosenName.
#pragma once

#include "gui/unit/job_table_item.hpp"
#include "gui/unit/list_selector.hpp"

namespace Unit {

class SelectJob : public ListSelector {
 public:
  void Init() override;

  void RefreshJobs(Core::Object* sender);
  void OnLoadJobs(Core::Object* sender);
  void TouchHandler(Core::Object* sender);
  // The name shown in the chosen row; empty when none is chosen.
  Core::String ChosenName() const;

  Core::Ref<Views::Text> CountText;
};

// A row of the job chooser: the job table's row.
class SelectJobItem : public JobTableItem {};

}  // namespace Unit
