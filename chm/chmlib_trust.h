#pragma once
// What chmlib (0.40, Debian 12's libchm1) believes of a compiled help file
// without testing it, checked before chmlib opens the file: it allocates a
// listing chunk of the size that the directory gives for every lookup and a
// block of the size that the reset table gives for every block it reads, and
// it divides by the window size and the block counts of the compressed
// section (and by whatever its stack held when it cannot read them) without
// testing them for 0.
#include <string_view>

namespace tt::help {

// True when the directory's chunks are of a sensible size and every
// directory entry of the compression's control data or reset table that
// chmlib might look up (in any listing chunk that its chunk numbers can
// reach in `file`, the whole archive) names an uncompressed object inside
// the file whose numbers chmlib can divide by. An archive without those
// objects is sound: chmlib leaves compression off.
bool chmlibMayOpen(std::string_view file);

}  // namespace tt::help
