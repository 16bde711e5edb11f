/*
 * Builds each product's Style from a palette table. Each row pairs a pointer to a Colour member of
 * Style with its colour. Static assertions check at compile time that every palette names each of
 * the fourteen colour roles exactly once and has no further rows. Each product function sets
 * names, finish and grain, then paint copies its palette's colours into the Style.
 */
#include "resources/Style.h"

#include <span>

namespace qel::art {

namespace {

// One row per colour role of a product's palette: the Style member it fills
// and its colour.
struct PaletteRow {
    // Pointer to the Style member this row writes, applied with .* in paint.
    Colour Style::*role;
    Colour colour;
};

// Every Colour member of Style.
constexpr Colour Style::*kColourRoles[] = {
    &Style::plate,         &Style::ink,         &Style::inkEdge,      &Style::scaleInk, &Style::accent,
    &Style::accentDeep,    &Style::knobBody,    &Style::knobCap,      &Style::pointer,  &Style::meterFace,
    &Style::settingsPlate, &Style::settingsInk, &Style::settingsEdge, &Style::well,
};

// clang-format off
constexpr PaletteRow kAmbermill2Palette[] = {
    {&Style::plate, rgb(196, 198, 199)},
    {&Style::ink, rgb(28, 28, 30)},
    {&Style::inkEdge, rgb(240, 241, 242, 0.75)},
    {&Style::scaleInk, rgb(40, 40, 44)},
    {&Style::accent, rgb(255, 168, 40)},
    {&Style::accentDeep, rgb(150, 72, 8)},
    {&Style::knobBody, rgb(30, 29, 28)},
    {&Style::knobCap, rgb(214, 216, 218)},
    {&Style::pointer, rgb(250, 244, 226)},
    {&Style::meterFace, rgb(246, 226, 168)},
    {&Style::settingsPlate, rgb(46, 48, 52)},
    {&Style::settingsInk, rgb(214, 214, 210)},
    {&Style::settingsEdge, rgb(10, 10, 12, 0.8)},
    {&Style::well, rgb(26, 26, 28)},
};

// Warm hammertone paint with light lettering; the lamps, settings page and
// wells as Ambermill2's.
constexpr PaletteRow kFirstEditionPalette[] = {
    {&Style::plate, rgb(150, 142, 128)},
    {&Style::ink, rgb(246, 240, 226)},
    {&Style::inkEdge, rgb(40, 34, 26, 0.8)},
    {&Style::scaleInk, rgb(240, 234, 220)},
    {&Style::accent, rgb(255, 168, 40)},
    {&Style::accentDeep, rgb(150, 72, 8)},
    {&Style::knobBody, rgb(40, 30, 24)},
    {&Style::knobCap, rgb(198, 176, 140)},
    {&Style::pointer, rgb(250, 244, 226)},
    {&Style::meterFace, rgb(240, 218, 160)},
    {&Style::settingsPlate, rgb(46, 48, 52)},
    {&Style::settingsInk, rgb(214, 214, 210)},
    {&Style::settingsEdge, rgb(10, 10, 12, 0.8)},
    {&Style::well, rgb(26, 26, 28)},
};

// The darker channel strip: painted slate with green lamps.
constexpr PaletteRow kPebblemillPalette[] = {
    {&Style::plate, rgb(52, 60, 70)},
    {&Style::ink, rgb(226, 230, 234)},
    {&Style::inkEdge, rgb(12, 14, 18, 0.85)},
    {&Style::scaleInk, rgb(206, 212, 218)},
    {&Style::accent, rgb(120, 236, 120)},
    {&Style::accentDeep, rgb(30, 110, 40)},
    {&Style::knobBody, rgb(22, 24, 28)},
    {&Style::knobCap, rgb(190, 196, 204)},
    {&Style::pointer, rgb(250, 244, 226)},
    {&Style::meterFace, rgb(240, 230, 196)},
    {&Style::settingsPlate, rgb(34, 38, 44)},
    {&Style::settingsInk, rgb(214, 214, 210)},
    {&Style::settingsEdge, rgb(10, 10, 12, 0.8)},
    {&Style::well, rgb(26, 26, 28)},
};

// clang-format on

// A palette missing a role would leave that colour black; one naming a
// role twice would hide which colour is meant.
template <std::size_t N> constexpr bool namesEveryRoleOnce(const PaletteRow (&palette)[N])
{
    // Counts the rows naming each role in turn; zero or two or more rows for any role fails the
    // check.
    for (Colour Style::*role : kColourRoles) {
        int rows = 0;
        for (const PaletteRow& row : palette)
            rows += row.role == role ? 1 : 0;
        if (rows != 1)
            return false;
    }
    // With every role present exactly once, a row count equal to the role count also rules out
    // extra rows.
    return N == std::size(kColourRoles);
}

// A failing palette stops the build instead of producing a wrong colour.
static_assert(namesEveryRoleOnce(kAmbermill2Palette));
static_assert(namesEveryRoleOnce(kFirstEditionPalette));
static_assert(namesEveryRoleOnce(kPebblemillPalette));

void paint(Style& style, std::span<const PaletteRow> palette)
{
    // Rows are applied in table order; a palette passed as a fixed array converts to the span.
    for (const PaletteRow& row : palette)
        style.*row.role = row.colour;
}

}  // namespace

Style ambermill2Style()
{
    Style s;
    s.productName = "AMBERMILL";
    s.productSuffix = "2";
    s.tagline = "ANALOG SATURATION & COMPRESSION";
    s.finish = Finish::BrushedAluminium;
    s.grain = 0.035;
    paint(s, kAmbermill2Palette);
    return s;
}

Style firstEditionStyle()
{
    Style s;
    s.productName = "AMBERMILL";
    // An empty suffix adds no accent-coloured text after the name.
    s.productSuffix = "";
    s.tagline = "ANALOG SATURATION & COMPRESSION";
    s.finish = Finish::Hammertone;
    s.grain = 0.05;
    paint(s, kFirstEditionPalette);
    return s;
}

Style pebblemillStyle()
{
    Style s;
    s.productName = "PEBBLEMILL";
    s.productSuffix = "";
    s.tagline = "TRACK SATURATION & COMPRESSION";
    s.finish = Finish::Painted;
    s.grain = 0.04;
    paint(s, kPebblemillPalette);
    return s;
}

}  // namespace qel::art
