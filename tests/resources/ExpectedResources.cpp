/*
 * Holds the bitmap tables the artwork tests check each product against: number or name, 1x size
 * and frame layout. Each entry reads number, name, width, height, frame count, frame height,
 * frames per column, frame width; stacked strips keep frame count times frame height equal to
 * height, as for 19003 with 101*70 = 7070. The product tables are built once on first call and
 * returned by reference.
 */
#include "resources/ExpectedResources.h"

namespace {

// The preset strip bitmaps, appended unchanged to every product's table.
std::vector<ExpectedResource> presetStrip()
{
    std::vector<ExpectedResource> strip = {
        {19899, "", 47, 30, 3, 10, 0, 0},
        {19990, "", 37, 30, 3, 10, 0, 0},
        {19997, "", 31, 70, 5, 14, 0, 0},
    };
    // Eight small strips sharing one layout: 3 frames of 14 rows in a 42-row bitmap.
    for (int number : {19991, 19992, 19993, 19994, 19995, 19996, 19998, 19999})
        strip.push_back({number, "", 12, 42, 3, 14, 0, 0});
    return strip;
}

// The panel layout both Ambermill editions share, without the panel, the
// Process button and the FAT button, which differ.
std::vector<ExpectedResource> ambermillShared()
{
    std::vector<ExpectedResource> list = {
        {19002, "", 450, 445, 1, 445, 0, 0},      {19003, "", 136, 7070, 101, 70, 0, 0},
        {19004, "", 136, 7070, 101, 70, 0, 0},    {19005, "", 40, 150, 3, 50, 0, 0},
        {19006, "", 40, 100, 2, 50, 0, 0},        {19008, "", 60, 5050, 101, 50, 0, 0},
        {19009, "", 1243, 930, 101, 93, 10, 113}, {19010, "", 60, 5656, 101, 56, 0, 0},
        {19012, "", 60, 5656, 101, 56, 0, 0},     {19024, "", 60, 5656, 101, 56, 0, 0},
        {19013, "", 60, 5050, 101, 50, 0, 0},     {19015, "", 36, 80, 2, 40, 0, 0},
        {19016, "", 51, 192, 4, 48, 0, 0},        {19017, "", 38, 80, 2, 40, 0, 0},
        {19021, "", 9, 306, 18, 17, 0, 0},        {19026, "", 21, 126, 6, 21, 0, 0},
        {19032, "", 30, 1530, 51, 30, 0, 0},      {19033, "", 15, 58, 2, 29, 0, 0},
        {19035, "", 25, 50, 2, 25, 0, 0},         {19036, "", 25, 50, 2, 25, 0, 0},
        {19037, "", 25, 50, 2, 25, 0, 0},
    };
    // Copied after the shared panel entries.
    for (const ExpectedResource& r : presetStrip())
        list.push_back(r);
    return list;
}

}  // namespace

const std::vector<ExpectedResource>& ambermill2Resources()
{
    // Function-local static filled by an immediately invoked lambda, so the table is built once,
    // thread-safely on first use, and the reference stays valid for the program's life.
    static const std::vector<ExpectedResource> list = [] {
        std::vector<ExpectedResource> l = ambermillShared();
        // Ambermill2's own panel, Process button and FAT button.
        l.push_back({19000, "", 450, 460, 1, 460, 0, 0});
        l.push_back({19014, "", 36, 80, 2, 40, 0, 0});
        l.push_back({19034, "", 38, 80, 2, 40, 0, 0});
        return l;
    }();
    return list;
}

const std::vector<ExpectedResource>& firstEditionResources()
{
    static const std::vector<ExpectedResource> list = [] {
        std::vector<ExpectedResource> l = ambermillShared();
        // A row shorter than Ambermill2's; the preset strip (rows 444-458) still fits.
        l.push_back({19100, "", 450, 459, 1, 459, 0, 0});
        // Only a Process button here, with no FAT button entry.
        l.push_back({19114, "", 36, 80, 2, 40, 0, 0});
        return l;
    }();
    return list;
}

const std::vector<ExpectedResource>& pebblemillResources()
{
    static const std::vector<ExpectedResource> list = [] {
        // Pebblemill's own layout; the two glass images carry number 0 and are found by their
        // name.
        std::vector<ExpectedResource> l = {
            {19100, "", 450, 377, 1, 377, 0, 0},       {19002, "", 450, 360, 1, 360, 0, 0},
            {19005, "", 41, 150, 3, 50, 0, 0},         {19006, "", 38, 94, 2, 47, 0, 0},
            {19007, "", 62, 2542, 41, 62, 0, 0},       {19008, "", 62, 2542, 41, 62, 0, 0},
            {19009, "", 114, 5586, 49, 114, 0, 0},     {19011, "", 62, 3038, 49, 62, 0, 0},
            {19013, "", 62, 3038, 49, 62, 0, 0},       {19022, "", 62, 3038, 49, 62, 0, 0},
            {19014, "", 42, 98, 2, 49, 0, 0},          {19016, "", 40, 98, 2, 49, 0, 0},
            {19017, "", 40, 98, 2, 49, 0, 0},          {19021, "", 9, 306, 18, 17, 0, 0},
            {19024, "", 62, 1550, 25, 62, 0, 0},       {19026, "", 21, 63, 3, 21, 0, 0},
            {19028, "", 145, 78, 1, 78, 0, 0},         {19030, "", 145, 78, 1, 78, 0, 0},
            {0, "bmp19029.png", 146, 41, 1, 41, 0, 0}, {0, "bmp19031.png", 146, 41, 1, 41, 0, 0},
            {19032, "", 38, 1887, 51, 37, 0, 0},
        };
        // The same preset strip as both Ambermill editions.
        for (const ExpectedResource& r : presetStrip())
            l.push_back(r);
        return l;
    }();
    return list;
}
