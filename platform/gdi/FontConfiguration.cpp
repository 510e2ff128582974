// The folders are those of the system's own fonts.conf on Debian, so the caches that
// fc-cache wrote for them are found and used as they are; nothing is scanned that the
// system has not scanned already.
#include "platform/gdi/FontConfiguration.h"

namespace {

constexpr const char* configuration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <alias binding="same"><family>Liberation Sans</family><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>DejaVu Sans</family><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>Liberation Serif</family><default><family>serif</family></default></alias>
  <alias binding="same"><family>Liberation Mono</family><default><family>monospace</family></default></alias>
  <alias>
    <family>sans-serif</family>
    <prefer>
      <family>DejaVu Sans</family>
      <family>Noto Sans</family>
      <family>Noto Sans CJK JP</family>
      <family>Noto Sans CJK SC</family>
      <family>IPAGothic</family>
      <family>VL Gothic</family>
      <family>WenQuanYi Zen Hei</family>
      <family>Droid Sans Fallback</family>
    </prefer>
  </alias>
  <alias>
    <family>serif</family>
    <prefer><family>DejaVu Serif</family><family>Noto Serif</family><family>Noto Serif CJK JP</family></prefer>
    <default><family>sans-serif</family></default>
  </alias>
  <alias>
    <family>monospace</family>
    <prefer><family>DejaVu Sans Mono</family><family>Noto Sans Mono</family></prefer>
    <default><family>sans-serif</family></default>
  </alias>
</fontconfig>
)";

FcConfig* make() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr ||
        !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(configuration),
                                        FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        // Without it the system's configuration is loaded as before, on first use.
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
        return FcConfigGetCurrent();
    }
    FcConfigDestroy(config); // the current configuration keeps its own reference
    return FcConfigGetCurrent();
}

} // namespace

FcConfig* toolFontConfig() {
    static FcConfig* config = make();
    return config;
}
