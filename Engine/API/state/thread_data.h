// The settings that each thread has for itself. A block is made at the thread's first call and freed at its end.
#pragma once

#include <tav/image_settings.h>
#include <tav/imagefile_types.h>

#include <type_traits>

#include "platform/process_data.h"
#include "preprocess/settings/image_settings.h"

namespace tav {

struct APITHREADDATA {
    ImageSettings imageSettings;
    IMFTHREADDATA imageFile;
    IMGTHREADDATA image;
    ProgressCallbacks callbacks;
};
static_assert(std::is_trivially_copyable_v<APITHREADDATA>, "workers get a copy of their caller's block");

/// The calling thread's block.
APITHREADDATA* TavGetThreadData();

void TavSetThreadDefaults(APITHREADDATA* data);

/// For the thread that loads the library, and the one that ends the process.
void AttachFirstThread();
void DetachThread();

}  // namespace tav
