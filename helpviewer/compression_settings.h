#pragma once
// The settings of the compressed section of a compiled help file, checked
// before chmlib opens it: chmlib divides by the window size and by the
// block counts that these objects give, and by whatever its stack held when
// it cannot read them, without testing either for 0.
#include <string_view>

namespace tt::help {

// True when every directory entry of the compression's control data or
// reset table that chmlib might look up (in any listing chunk that its
// chunk numbers can reach in `file`, the whole archive) names an
// uncompressed object inside the file whose numbers chmlib can divide by.
// An archive without those objects is sound: chmlib leaves compression off.
bool compressionSettingsAreSound(std::string_view file);

}  // namespace tt::help
