/*
 * Turns font handles into the shared faces behind them and hands those to
 * FontFace::prepareForDrawing in one call.
 */
#include "platform/gdi/FontPreparation.h"

#include "platform/gdi/GdiObjectTable.h"

#include <memory>
#include <vector>

std::size_t prepareFontsForDrawing(std::span<const HFONT> fonts, int deviceScale,
                                   const std::function<bool()>& stop) {
    std::vector<std::shared_ptr<const FontFace>> faces;
    for (HFONT font : fonts) {
        const GdiObject* object = GdiObjectTable::instance().find(font);
        if (object != nullptr && object->kind == GdiKind::Font) {
            // Copying the shared pointer keeps the face alive even if its handle is deleted
            // meanwhile.
            faces.push_back(object->font);
        }
    }
    return FontFace::prepareForDrawing(faces, deviceScale, stop);
}
