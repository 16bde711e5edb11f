#include "toolkit/CFontDesc.h"

namespace VSTGUI {

namespace {

// Built on first use and never destroyed: views of an editor closing during
// library unload may still point at them.
CFontDesc* predefined(const char* name, CCoord size, int32_t style = kNormalFace)
{
    return new CFontDesc(name, size, style);
}

}  // namespace

const CFontRef kSystemFont = predefined("Arial", 12.0);
const CFontRef kNormalFontVeryBig = predefined("Arial", 18.0);
const CFontRef kNormalFontBig = predefined("Arial", 14.0);
const CFontRef kNormalFont = predefined("Arial", 12.0);
const CFontRef kNormalFontSmall = predefined("Arial", 11.0);
const CFontRef kNormalFontSmaller = predefined("Arial", 10.0);
const CFontRef kNormalFontVerySmall = predefined("Arial", 9.0);
const CFontRef kSymbolFont = predefined("Symbol", 12.0);

}  // namespace VSTGUI
