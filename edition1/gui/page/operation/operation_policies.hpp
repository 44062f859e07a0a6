// The earlier edition's operation screens: the job-mode screen's policy with
// its built-in error texts, the makers the home screen opens them with, and
// the top-down box's fixed parameter backup blocks.
#pragma once

#include "gui/page/operation/home.hpp"
#include "gui/page/operation/operation_with_job.hpp"
#include "gui/page/operation/param_file.hpp"

namespace ed1 {

// The text of a tool error code in job mode; "Unknown error code" for one
// the table lacks.
Core::String ErrCodeToString(int32_t code);
Page::OperationWithJob::Policy WithJobPolicy();
Core::Ref<Core::Group> MakeOperationWithJob(const Core::Slot& onDismiss);
Core::Ref<Core::Group> MakeOperationWithoutJob(const Core::Slot& onDismiss);
// The register blocks a parameter backup reads, in file order: only for the
// models with a backup format (KJ and KJV tools), the KJV's with its crow-foot
// block.
Page::ParamFile::Ranges BackupBlocks(int32_t type);

}  // namespace ed1
