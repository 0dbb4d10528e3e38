#pragma once
// The picture reader of the tests: the real one, with the converter process
// of the build.
#include "platform/linux/MetafilePictureReader.h"

inline platform::MetafilePictureReader TestPictureReader(platform::MetafileConverter::Limits limits = {}) {
    return platform::MetafilePictureReader(platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER, limits));
}
