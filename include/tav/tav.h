/* Vardelin Kitvane: the whole C interface, one header for each family of functions. Valid C99 and C++. */
#ifndef TAV_TAV_H
#define TAV_TAV_H

#include <tav/charcode.h>
#include <tav/charset.h>
#include <tav/codepages.h>
#include <tav/core_engine.h>
#include <tav/diagnostics.h>
#include <tav/dmd.h>
#include <tav/engine_types.h>
#include <tav/errors.h>
#include <tav/export.h>
#include <tav/files.h>
#include <tav/image_load.h>
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/image_types.h>
#include <tav/imagefile.h>
#include <tav/imagefile_types.h>
#include <tav/images.h>
#include <tav/inert.h>
#include <tav/kernel.h>
#include <tav/languages.h>
#include <tav/letter.h>
#include <tav/modules.h>
#include <tav/page_tools.h>
#include <tav/preprocess.h>
#include <tav/raster.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/rule_lines.h>
#include <tav/scanner.h>
#include <tav/scanner_types.h>
#include <tav/settings.h>
#include <tav/spell.h>
#include <tav/table.h>
#include <tav/text_model.h>
#include <tav/text_output.h>
#include <tav/thinning.h>
#include <tav/types.h>
#include <tav/userdict.h>
#include <tav/vote.h>
#include <tav/wordcheck.h>
#include <tav/zone.h>
#include <tav/zone_list.h>

#endif
