// The "STATIC" class: a text label, left-aligned by default, centred (SS_CENTER) or
// right-aligned (SS_RIGHT), wrapped at word breaks. It takes no input.
#pragma once

void registerStaticClass();
