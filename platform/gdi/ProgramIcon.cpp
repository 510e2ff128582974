// The program's icon as the window shows it: the pixels the artwork (ProgramIconArt.cpp)
// drew at both sizes when the program was built. Drawing them at start-up would take
// arcs, and with them pages of the maths library that nothing else touches.
#include "platform/gdi/ProgramIcon.h"

#include <iterator>

std::shared_ptr<const IconImage> ProgramIcon::image() {
    static std::shared_ptr<const IconImage> shared =
        std::make_shared<IconImage>(std::vector<std::uint32_t>(std::begin(smallPixels),
                                                               std::end(smallPixels)),
                                    std::vector<std::uint32_t>(std::begin(largePixels),
                                                               std::end(largePixels)));
    return shared;
}
