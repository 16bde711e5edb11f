// The editor's life: open builds both pages from the edition's tables, idle
// feeds the meters and the hover readout, and every change travels between
// the controls, the engine and the host.
#include "editor/AmbermillEditor.h"

#include <cmath>

#include "controls/CAnimKnob2.h"
#include "controls/CAnimKnob3.h"
#include "controls/CBackDisplay.h"
#include "controls/CClickRect.h"
#include "controls/CCounter.h"
#include "controls/CLabel2.h"
#include "controls/CMovieLED.h"
#include "controls/CMovieMeter.h"
#include "controls/CMyLRUDButton.h"
#include "controls/CMyOnOffButton.h"
#include "controls/CMyTextEdit.h"
#include "controls/CMyVerticalSwitch.h"
#include "controls/COldVuMeter.h"
#include "controls/CViewContainerSwitch.h"
#include "controls/ValueFormatters.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/EditorEngine.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"
#include "toolkit/CVerticalSwitch.h"
#include "toolkit/CViewContainer.h"

namespace qel {

using namespace VSTGUI;

namespace {

// The RGBA text colours of the readouts. addControl picks the dark one for readouts on the main
// page and the light one for all others.
const CColor kMainReadoutColour{40, 40, 40, 255};
const CColor kSettingsReadoutColour{170, 170, 170, 255};
const CColor kEntryTextColour{10, 10, 10, 255};
// How often the idle looks for the control under the mouse, and how many
// empty looks blank the readout.
constexpr int32_t kHoverDivider = 8;
constexpr int32_t kHoverBlankAfter = 10;
// The value the hover counter is built with, shown until the first hover or blanking replaces it.
constexpr float kHoverInitialValue = 15.32f;
// A needle meter's range, and where it starts: its rest, the lamp dark.
constexpr float kNeedleMeterMaximum = 2.0f;
constexpr float kNeedleMeterDefault = 0.0001f;
constexpr float kNeedleMeterStart = 0.00001f;
constexpr float kNeedleLampDark = 0.001f;

// Value-entry formats map one to one onto formatters. A value outside the enumerators falls
// through the switch and reads as decibels.
CParamDisplay::StringConvert formatterOf(ReadoutFormat format)
{
    switch (format) {
    case ReadoutFormat::Milliseconds: return formatMilliseconds;
    case ReadoutFormat::Samples: return formatSamples;
    case ReadoutFormat::Decibels: return formatDecibels;
    case ReadoutFormat::DecibelsFS: return formatDecibelsFS;
    case ReadoutFormat::Multiplier: return formatMultiplier;
    case ReadoutFormat::Integer: return formatInteger;
    case ReadoutFormat::Percent: return formatPercent;
    }
    return formatDecibels;
}

// Values below one half give circular knobs, and one half or more gives linear knobs. For example,
// 0.5 selects linear.
int32_t knobModeFrom(float value) { return value < 0.5f ? kCircularMode : kLinearMode; }

CColor colourOf(const EditorColour& colour)
{
    return CColor{colour.red, colour.green, colour.blue, colour.alpha};
}

}  // namespace

// The engine is told the editor is closed until open has built every control. ERect runs top,
// left, bottom, right, so the rectangle spans the edition's width by its height from the origin.
AmbermillEditor::AmbermillEditor(CPresetSystemEffect& owner, EditorEngine& ownerEngine,
                                 const char* presetStateSubKey, const EditorEdition& editorEdition)
    : CMyPresetSystemEditor(&owner, presetStateSubKey, editorEdition.strip), effect(owner),
      engine(ownerEngine), edition(editorEdition)
{
    engine.setEditorOpen(false);
    rect = vst::ERect{0, 0, static_cast<int16_t>(edition.height), static_cast<int16_t>(edition.width)};
}

AmbermillEditor::~AmbermillEditor() = default;

// A small cache of bitmaps, so that rows sharing a resource share one CBitmap while pages are
// built. Resource 0 means no art and gives nullptr. A full cache also answers nullptr rather than
// load a bitmap it could not release later.
CBitmap* AmbermillEditor::bitmap(int32_t resource)
{
    if (resource == 0)
        return nullptr;
    for (int32_t i = 0; i < bitmapCount; ++i)
        if (bitmaps[static_cast<std::size_t>(i)]->getResourceNumber() == resource)
            return bitmaps[static_cast<std::size_t>(i)];
    if (bitmapCount == static_cast<int32_t>(bitmaps.size()))
        return nullptr;
    // The reference from new is the cache's own. open drops it once both pages are built.
    auto* loaded = new CBitmap(resource);
    bitmaps[static_cast<std::size_t>(bitmapCount++)] = loaded;
    return loaded;
}

bool AmbermillEditor::open(void* parentWindow)
{
    AEffGUIEditor::open(parentWindow);
    CBitmap* mainBackground = bitmap(edition.mainBackground);
    CBitmap* settingsBackground = bitmap(edition.settingsBackground);
    // A background that reports zero size falls back to the edition's width and height.
    const CCoord width = mainBackground->getWidth() > 0 ? mainBackground->getWidth() : edition.width;
    const CCoord height = mainBackground->getHeight() > 0 ? mainBackground->getHeight() : edition.height;
    frame = new CFrame(CRect(rect.left, rect.top, rect.left + width, rect.top + height), parentWindow, this);
    frame->setBackground(mainBackground);

    mainPage = new CViewContainer(CRect(0, 0, width, edition.mainPageHeight), frame, mainBackground);
    // The settings page is two pixels shorter than its background, or one shorter than the main
    // page when that background reports no height.
    const CCoord settingsHeight =
        settingsBackground->getHeight() > 0 ? settingsBackground->getHeight() - 2 : edition.mainPageHeight - 1;
    settingsPage = new CViewContainer(CRect(0, 0, width, settingsHeight), frame, settingsBackground);

    buildPage(mainPage, edition.mainPage, mainBackground);
    buildPage(settingsPage, edition.settingsPage, settingsBackground);
    // Both pages now hold the bitmaps they took, so the cache lets go of its references and starts
    // empty for the next open.
    for (int32_t i = 0; i < bitmapCount; ++i)
        bitmaps[static_cast<std::size_t>(i)]->forget();
    bitmaps = {};
    bitmapCount = 0;

    // Only the main page is attached to the frame. The settings page waits detached in otherPage
    // until switchPage swaps the two.
    frame->addView(mainPage);
    currentPage = mainPage;
    otherPage = settingsPage;
    // Requests recorded while the editor was closed are dropped here, so that a stale page-switch
    // count or hover tag does not act on the first idle.
    pageSwitchesAsked = 0;
    meterScaleChanged = false;
    lampResetAsked = false;
    hoverTagAsked = -1;
    lastHovered = nullptr;
    hoverDivider = 0;

    // The preset system opens only after the frame and pages exist. The engine hears that the
    // editor is open only once every control is in place.
    CPresetSystemEditor::open(parentWindow);
    AEffGUIEditor::setKnobMode(knobModeFrom(engine.getParameter(edition.knobModeTag)));
    engine.setEditorOpen(true);
    return true;
}

// Adds one control per table row, in table order.
void AmbermillEditor::buildPage(CViewContainer* page, PanelTable table, CBitmap* background)
{
    for (const PanelControl& row : table)
        addControl(page, row, background);
}

// The two latency sources read the engine's latency. Every other source reads the display value of
// the row's tag.
float AmbermillEditor::readoutValue(const PanelControl& row)
{
    switch (row.source) {
    case ReadoutSource::LatencyMs: return engine.getLatencyMs();
    case ReadoutSource::LatencySamples: return static_cast<float>(engine.getLatencySamples());
    case ReadoutSource::DisplayValue: break;
    }
    return engine.getDisplayValue(row.tag);
}

// Readouts, the label, the entry field, the meters, the lamps and the hover counter all return
// early. Only the remaining kinds reach the shared tail, which sets their default, wheel step and
// value and records them by tag.
void AmbermillEditor::addControl(CViewContainer* page, const PanelControl& row, CBitmap* background)
{
    const CRect size(row.left, row.top, row.right, row.bottom);
    const CPoint origin(0, 0);
    CBitmap* art = bitmap(row.bitmap);
    CControl* control = nullptr;
    switch (row.kind) {
    case PanelControlKind::Readout: {
        auto* readout = new CBackDisplay(size, background);
        // It paints the panel behind its text: from its own place unless
        // the table says otherwise.
        readout->setBackOffset(row.backLeft >= 0 ? CPoint(row.backLeft, row.backTop)
                                                 : CPoint(row.left, row.top));
        readout->setHoriAlign(kCenterText);
        readout->setFont(kNormalFontVerySmall);
        // mainPage is assigned before buildPage runs, so this comparison tells the two pages
        // apart.
        readout->setFontColor(page == mainPage ? kMainReadoutColour : kSettingsReadoutColour);
        readout->setStringConvert(formatterOf(row.format));
        readout->setValue(readoutValue(row));
        page->addView(readout);
        // The latency readouts are kept apart because refreshLatencyReadouts updates them. Any
        // other readout is reachable by tag only when its tag is within 0..kTagCount-1.
        if (row.source == ReadoutSource::LatencyMs)
            latencyMsReadout = readout;
        else if (row.source == ReadoutSource::LatencySamples)
            latencySamplesReadout = readout;
        else if (row.tag >= 0 && row.tag < kTagCount)
            readouts[static_cast<std::size_t>(row.tag)] = readout;
        return;
    }
    case PanelControlKind::VersionLabel:
        page->addView(new CLabel2(size, edition.versionText));
        return;
    // close releases the field when it is attached to no page.
    case PanelControlKind::ValueEntryField:
        // Added to the page only while an entry is open.
        entryField = new CMyTextEdit(size, this, row.tag, "", nullptr, 0);
        entryField->setBackColor(colourOf(edition.entryBackColour));
        entryField->setFrameColor(colourOf(edition.entryBackColour));
        entryField->setFontColor(kEntryTextColour);
        entryField->setFont(kNormalFont);
        return;
    case PanelControlKind::ClickArea: control = new CClickRect(size, this, row.tag); break;
    case PanelControlKind::OnOffButton: control = new CMyOnOffButton(size, this, row.tag, art); break;
    case PanelControlKind::StereoButton: control = new CMyLRUDButton(size, this, row.tag, art); break;
    case PanelControlKind::SourceSwitch:
        control = new CMyVerticalSwitch(size, this, row.tag, row.frames, row.frameHeight, row.positions, art, origin);
        break;
    case PanelControlKind::PlainSwitch:
        control = new CVerticalSwitch(size, this, row.tag, row.frames, row.frameHeight, row.positions, art, origin);
        break;
    case PanelControlKind::PanelKnob:
        control = new CAnimKnob2(size, this, row.tag, row.frames, row.frameHeight, art, origin);
        break;
    case PanelControlKind::LargeKnob:
        control = new CAnimKnob3(size, this, row.tag, row.frames, row.columnWidth, row.frameHeight, art, origin);
        break;
    case PanelControlKind::PlainKnob:
        control = new CAnimKnob(size, this, row.tag, row.frames, row.frameHeight, art, origin);
        break;
    case PanelControlKind::Meter: {
        auto* meter = new CMovieMeter(size, this, row.tag, row.frames, row.frameHeight, art, bitmap(row.altBitmap),
                                      origin, meterScale());
        meter->setMin(0.0f);
        meter->setMax(1.44f);
        // The first meter row fills slot 0 (left) and any later one fills slot 1, so a third row
        // would replace the second.
        meters[meters[0] == nullptr ? 0 : 1] = meter;
        page->addView(meter);
        return;
    }
    case PanelControlKind::NeedleMeter: {
        if (row.needle == nullptr)
            return;
        const NeedleMeterArt& needle = *row.needle;
        // A missing overlay is an empty bitmap that draws nothing: the meter
        // is drawn without its glass.
        CBitmap* glass = needle.glass != nullptr ? new CBitmap(needle.glass) : nullptr;
        auto* meter =
            new COldVuMeter(size, this, row.tag, art, glass, CPoint(needle.lampLeft, needle.lampTop),
                            CPoint(needle.glassLeft, needle.glassTop), bitmap(needle.lampStrip),
                            CPoint(needle.pivotX, needle.pivotY), needle.startRadius, needle.endRadius);
        // The reference new gave this function is released once the meter has been built with the
        // overlay.
        if (glass != nullptr)
            glass->forget();
        meter->setMin(0.0f);
        meter->setMax(kNeedleMeterMaximum);
        meter->setDefaultValue(kNeedleMeterDefault);
        meter->setLamp(kNeedleLampDark);
        meter->setValue(kNeedleMeterStart);
        // The needle meters fill their slots the same way: first row left, the rest right.
        needleMeters[needleMeters[0] == nullptr ? 0 : 1] = meter;
        page->addView(meter);
        return;
    }
    case PanelControlKind::OverLamp: {
        auto* lamp = new CMovieLED(size, this, row.tag, row.frames, row.frameHeight, art, origin);
        lamp->setValue(0.0f);
        // The left lamp's tag takes slot 0, and any other lamp tag takes slot 1.
        lamps[row.tag == edition.lampLeftTag ? 0 : 1] = lamp;
        page->addView(lamp);
        return;
    }
    case PanelControlKind::HoverCounter:
        hoverReadout = new CCounter(size, this, row.tag, kHoverInitialValue, 1, row.left, row.top, 9, 17, art);
        page->addView(hoverReadout);
        return;
    case PanelControlKind::PageSwitch: control = new CViewContainerSwitch(size, this, row.tag); break;
    }
    // A control is null here only when the row's kind matched no case.
    if (control == nullptr)
        return;
    // Only knobs take a default value.
    const bool knob = row.kind == PanelControlKind::PanelKnob || row.kind == PanelControlKind::LargeKnob ||
                      row.kind == PanelControlKind::PlainKnob;
    if (knob)
        control->setDefaultValue(row.defaultValue);
    if (row.wheelIncrement > 0.0f)
        control->setWheelInc(row.wheelIncrement);
    // Click areas and page switches show no parameter value, so they keep whatever value they were
    // built with.
    if (row.kind != PanelControlKind::ClickArea && row.kind != PanelControlKind::PageSwitch)
        control->setValue(engine.getParameter(row.tag));
    page->addView(control);
    // A control whose tag is out of range still shows on the page, but applyParameter cannot reach
    // it later.
    if (row.tag >= 0 && row.tag < kTagCount)
        controls[static_cast<std::size_t>(row.tag)] = control;
}

// Every view pointer is cleared, so nothing kept here outlives the views that go with the frame.
// The counters restart for the next open.
void AmbermillEditor::close()
{
    engine.setEditorOpen(false);
    hoverIdleCount = 0;
    lastHovered = nullptr;
    controls = {};
    readouts = {};
    meters = {};
    lamps = {};
    needleMeters = {};
    latencyMsReadout = nullptr;
    latencySamplesReadout = nullptr;
    hoverReadout = nullptr;
    // The detached page and a field outside any page belong to no frame.
    if (otherPage != nullptr)
        otherPage->forget();
    if (entryField != nullptr && entryField->getFrame() == nullptr)
        entryField->forget();
    entryField = nullptr;
    mainPage = settingsPage = currentPage = otherPage = nullptr;
    CPresetSystemEditor::close();
}

// Knob-mode requests from outside are refused. The mode follows only the knob-mode parameter,
// through AEffGUIEditor::setKnobMode.
bool AmbermillEditor::setKnobMode(int32_t) { return false; }

// Out-of-range tags, and tags whose row built no control, give nullptr. Callers skip those.
CControl* AmbermillEditor::controlOf(int32_t tag) const
{
    return tag >= 0 && tag < kTagCount ? controls[static_cast<std::size_t>(tag)] : nullptr;
}

CParamDisplay* AmbermillEditor::readoutOf(int32_t tag) const
{
    return tag >= 0 && tag < kTagCount ? readouts[static_cast<std::size_t>(tag)] : nullptr;
}

// Answers the first matching entry. Zero means the tag has neither a hover readout nor value
// entry, and several callers use it as that gate.
int32_t AmbermillEditor::hoverModeOf(int32_t tag) const
{
    for (const HoverMode& mode : edition.hoverModes)
        if (mode.tag == tag)
            return mode.mode;
    return 0;
}

bool AmbermillEditor::isHoverIgnored(int32_t tag) const
{
    for (int32_t ignored : edition.hoverIgnoredTags)
        if (ignored == tag)
            return true;
    return false;
}

// The scale the film-strip meters show: their parameter rounded.
int32_t AmbermillEditor::meterScale()
{
    if (edition.meterScaleTag < 0)
        return 0;
    // Rounds half up: a parameter of 2.4 gives 2 and 2.5 gives 3. Without a scale tag the scale is
    // 0.
    return static_cast<int32_t>(std::trunc(engine.getParameter(edition.meterScaleTag) + 0.5f));
}

// Any thread, the audio thread included: records only, into atomics owned
// by this object, without a lock, an allocation or a look at the controls.
void AmbermillEditor::setParameter(int32_t index, float /*value*/)
{
    constexpr auto relaxed = std::memory_order_relaxed;
    if (index < 0)
        return;
    if (index == edition.processTag || index == edition.modeTag || index == edition.latencyKnobTag)
        latencyRefreshAsked.store(true, relaxed);
    if (index == edition.meterScaleTag) {
        meterScaleChanged.store(true, relaxed);
        return;
    }
    if (index == edition.toSettingsTag || index == edition.toMainTag) {
        // Counted, not flagged, so two switches recorded before one idle return to the same page.
        pageSwitchesAsked.fetch_add(1, relaxed);
        return;
    }
    if (index == edition.lampLeftTag || index == edition.lampRightTag) {
        lampResetAsked.store(true, relaxed);
        return;
    }
    if (index == edition.hoverTag || index == edition.entryTag || index == edition.latencyClickTag)
        return;
    // Only tags with a slot in parametersChanged can be recorded.
    if (index < 0 || index >= kTagCount)
        return;
    parametersChanged[static_cast<std::size_t>(index)].store(true, relaxed);
    // When several hoverable tags change before an idle, the last one wins.
    if (hoverModeOf(index) != 0)
        hoverTagAsked.store(index, relaxed);
}

// Editor thread: shows the engine's current value of a changed parameter.
void AmbermillEditor::applyParameter(int32_t tag)
{
    // The stereo button shows its own parameter whichever of its three tags changed.
    if (tag == edition.stereoTag || tag == edition.stereoDrivenA || tag == edition.stereoDrivenB) {
        if (CControl* stereo = controlOf(edition.stereoTag)) {
            stereo->setValue(engine.getParameter(edition.stereoTag));
            stereo->setDirty();
        }
        return;
    }
    // When the knob mode does not follow its parameter, its tag takes the general path below and
    // the knob behaviour stays as it is.
    if (tag == edition.knobModeTag && edition.knobModeFollowsParameter) {
        const float value = engine.getParameter(tag);
        if (CControl* knobMode = controlOf(tag)) {
            knobMode->setValue(value);
            knobMode->setDirty();
        }
        AEffGUIEditor::setKnobMode(knobModeFrom(value));
        return;
    }
    if (CControl* control = controlOf(tag)) {
        control->setValue(engine.getParameter(tag));
        control->setDirty();
    }
    // A tag can have both a control and a readout, and both are refreshed.
    if (CParamDisplay* readout = readoutOf(tag)) {
        readout->setValue(engine.getDisplayValue(tag));
        readout->setDirty();
    }
}

// The thread that suspends or resumes: records only, like setParameter.
// Both start the meters again from rest (the engine tells before it marks
// itself suspended, so its flag cannot choose here).
void AmbermillEditor::engineReset()
{
    latencyRefreshAsked.store(true, std::memory_order_relaxed);
    meterRestAsked.store(true, std::memory_order_relaxed);
}

void AmbermillEditor::refreshLatencyReadouts()
{
    if (CParamDisplay* readout = latencyMsReadout) {
        readout->setValue(engine.getLatencyMs());
        readout->setDirty();
    }
    if (CParamDisplay* readout = latencySamplesReadout) {
        readout->setValue(static_cast<float>(engine.getLatencySamples()));
        readout->setDirty();
    }
}

void AmbermillEditor::restMeters()
{
    // The gain-reduction source rests at 1 (no reduction), the others at 0.
    const float source = engine.getParameter(edition.meterSourceTag);
    // Rounds twice the source: sources from 0.25 up to below 0.75 round to 1 and rest at 1. For
    // example, 0.5 gives 1.5, which truncates to 1. Sources 0 and 1 give 0 and 2, which rest at 0.
    const float rest = std::trunc(2.0f * source + 0.5f) == 1.0f ? 1.0f : 0.0f;
    for (CMovieMeter* meter : meters)
        if (meter != nullptr) {
            meter->setValue(rest);
            meter->setDirty();
        }
    // A needle meter's lamp keeps what it shows: only a click or a new over
    // changes it.
    for (COldVuMeter* meter : needleMeters)
        if (meter != nullptr) {
            meter->setValue(rest);
            meter->setDirty();
        }
    for (CMovieLED* lamp : lamps)
        if (lamp != nullptr) {
            lamp->setValue(0.0f);
            lamp->setDirty();
        }
}

void AmbermillEditor::resetLamps()
{
    // Lamps and needle meters are invalidated so that the cleared hold redraws at once.
    for (CMovieLED* lamp : lamps)
        if (lamp != nullptr) {
            lamp->resetHold();
            lamp->invalid();
        }
    for (COldVuMeter* meter : needleMeters)
        if (meter != nullptr) {
            meter->resetLamp();
            meter->invalid();
        }
}

void AmbermillEditor::switchPage()
{
    if (frame == nullptr || otherPage == nullptr)
        return;
    CViewContainer* previous = currentPage;
    // The other page is attached before the current one is removed. Passing false to removeView
    // keeps the removed page alive, detached, for the next switch.
    frame->addView(otherPage);
    currentPage = otherPage;
    otherPage = previous;
    frame->removeView(previous, false);
    // A page attached again draws whole, not only what changed while away.
    currentPage->invalid();
    // Forgetting the last hovered control makes the next hover check show its value again, even
    // over the same control.
    lastHovered = nullptr;
}

void AmbermillEditor::showHoverValue(int32_t tag)
{
    if (hoverReadout == nullptr)
        return;
    const int32_t mode = hoverModeOf(tag);
    // Tags with hover mode 0 leave the readout as it was.
    if (mode != 0) {
        hoverReadout->setValueAndMode(engine.getDisplayValue(tag), mode);
        hoverReadout->invalid();
    }
}

// Editor thread: what setParameter recorded from any thread.
void AmbermillEditor::applyRecordedChanges()
{
    for (int32_t tag = 0; tag < kTagCount; ++tag)
        if (parametersChanged[static_cast<std::size_t>(tag)].exchange(false, std::memory_order_relaxed))
            applyParameter(tag);
    if (latencyRefreshAsked.exchange(false, std::memory_order_relaxed))
        refreshLatencyReadouts();
    if (meterRestAsked.exchange(false, std::memory_order_relaxed))
        restMeters();
    // Each recorded switch flips the pages. A count of 2 goes to settings and back again.
    for (int32_t switches = pageSwitchesAsked.exchange(0); switches > 0; --switches)
        switchPage();
    if (meterScaleChanged.exchange(false)) {
        const int32_t scale = meterScale();
        for (CMovieMeter* meter : meters)
            if (meter != nullptr) {
                meter->setMeterScale(scale);
                meter->invalid();
            }
    }
    if (lampResetAsked.exchange(false))
        resetLamps();
    const int32_t hoverTag = hoverTagAsked.exchange(-1);
    if (hoverTag >= 0)
        showHoverValue(hoverTag);
}

// Recorded changes are applied on both pages. The meters and the hover check run only while the
// main page shows.
void AmbermillEditor::idle()
{
    CPresetSystemEditor::idle();
    if (frame == nullptr)
        return;
    applyRecordedChanges();
    if (currentPage != mainPage)
        return;
    updateMetersAndLamps();
    // The divider rises to 8 over eight idles, and the ninth idle runs checkHover and resets it,
    // so the check runs on every ninth idle.
    if (hoverDivider < kHoverDivider) {
        ++hoverDivider;
        return;
    }
    hoverDivider = 0;
    checkHover();
}

void AmbermillEditor::updateMetersAndLamps()
{
    // Each over flag is read and cleared in one step: an over the audio
    // thread flags meanwhile lights the lamp at the next idle.
    const MeterFrame reading = engine.takeMeters();
    // Slot 0 shows the left channel and slot 1 the right, matching the order the rows filled them.
    if (meters[0] != nullptr)
        meters[0]->setValue(reading.left);
    if (meters[1] != nullptr)
        meters[1]->setValue(reading.right);
    if (lamps[0] != nullptr)
        lamps[0]->setValue(reading.overLeft ? 1.0f : 0.0f);
    if (lamps[1] != nullptr)
        lamps[1]->setValue(reading.overRight ? 1.0f : 0.0f);
    if (needleMeters[0] != nullptr)
        needleMeters[0]->setLevelAndLamp(reading.left, reading.overLeft ? 1.0f : 0.0f);
    if (needleMeters[1] != nullptr)
        needleMeters[1]->setLevelAndLamp(reading.right, reading.overRight ? 1.0f : 0.0f);
}

void AmbermillEditor::countIdleHover()
{
    // The readout blanks on the 11th empty look, and the count starts over. With a check every
    // ninth idle, that is about 99 idles after the mouse leaves the controls.
    if (++hoverIdleCount > kHoverBlankAfter) {
        if (hoverReadout != nullptr) {
            hoverReadout->setValueAndMode(0.0f, 0);
            hoverReadout->invalid();
        }
        hoverIdleCount = 0;
    }
}

void AmbermillEditor::checkHover()
{
    CPoint where;
    frame->getCurrentMouseLocation(where);
    // Only views placed directly on the main page are looked at. A view that is not a control
    // counts as an empty look.
    auto* hovered = dynamic_cast<CControl*>(mainPage->getViewAt(where, false));
    if (hovered == nullptr) {
        lastHovered = nullptr;
        countIdleHover();
        return;
    }
    const int32_t tag = hovered->getTag();
    if (isHoverIgnored(tag)) {
        lastHovered = hovered;
        countIdleHover();
        return;
    }
    // Resting on the same control neither repeats the update nor advances the blanking count, so
    // the readout keeps its value.
    if (hovered == lastHovered)
        return;
    lastHovered = hovered;
    // Routed through setParameter, as if the parameter had changed, so the hover readout and the
    // control refresh through the same records. They are then applied at once rather than at the
    // next idle.
    setParameter(tag, hovered->getValue());
    applyRecordedChanges();
}

bool AmbermillEditor::isPlainTag(int32_t tag) const
{
    // Plain tags are set without host automation, and their edit brackets are not reported.
    if (tag >= edition.firstPlainTag)
        return true;
    for (int32_t plain : edition.plainSettingTags)
        if (plain == tag)
            return true;
    return false;
}

void AmbermillEditor::valueChanged(CControl* control)
{
    if (control == nullptr)
        return;
    // The base class handles the preset strip first. Strip tags end here.
    CPresetSystemEditor::valueChanged(control);
    const int32_t tag = control->getTag();
    if (isPresetStripTag(tag))
        return;
    if (tag == edition.lampLeftTag || tag == edition.lampRightTag) {
        resetLamps();
        control->invalid();
    } else if (tag == edition.latencyClickTag) {
        engine.latencyChanged();
    } else if (tag == edition.stereoTag) {
        // The host records the two parameters the button drives, not its own.
        effect.setParameter(tag, control->getValue());
        // Both begins come before any automated value, and both ends after them, so the host sees
        // the two driven parameters change within one bracket.
        const int32_t driven[2] = {edition.stereoDrivenA, edition.stereoDrivenB};
        for (int32_t index : driven)
            AEffGUIEditor::beginEdit(index);
        for (int32_t index : driven)
            effect.setParameterAutomated(index, engine.getParameter(index));
        for (int32_t index : driven)
            AEffGUIEditor::endEdit(index);
    } else if (control->isTypeOf("COldVuMeter")) {
        // A click on either needle meter darkens both lamps and keeps the
        // clicked meter's level, unrecorded.
        resetLamps();
        effect.setParameter(tag, control->getValue());
    } else if (isPlainTag(tag)) {
        effect.setParameter(tag, control->getValue());
        control->invalid();
    } else {
        // The control's own beginEdit and endEdit bracket this automated change.
        effect.setParameterAutomated(tag, control->getValue());
    }
    // Applied at once, so driven controls such as the stereo button show the engine's values
    // without waiting for idle.
    applyRecordedChanges();
}

void AmbermillEditor::beginEdit(int32_t index)
{
    // The stereo button brackets its two driven tags itself in valueChanged, and plain tags are
    // never automated, so neither is reported here.
    if (index != edition.stereoTag && !isPlainTag(index))
        AEffGUIEditor::beginEdit(index);
}

void AmbermillEditor::endEdit(int32_t index)
{
    if (index != edition.stereoTag && !isPlainTag(index))
        AEffGUIEditor::endEdit(index);
}

void AmbermillEditor::openValueEntry(int32_t tag)
{
    // Entry opens only on the main page, for a tag that has a hover mode, and only when the engine
    // supplies the current text.
    if (currentPage != mainPage || mainPage == nullptr || entryField == nullptr || hoverModeOf(tag) == 0)
        return;
    char text[32] = {};
    if (!engine.getValueEntryText(tag, text, sizeof text))
        return;
    // The field joins the page only for the length of the entry. It takes focus before entry
    // begins.
    mainPage->addView(entryField);
    entryField->setText(text);
    entryField->beginEdit();
    frame->setFocusView(entryField);
    entryField->beginValueEntry(tag);
}

void AmbermillEditor::commitValueEntry(int32_t tag, const char* text)
{
    // The field leaves the page before the text is checked, so rejected text closes the entry too.
    // Passing false keeps the field for the next entry.
    if (mainPage != nullptr && entryField != nullptr && entryField->getParentView() == mainPage)
        mainPage->removeView(entryField, false);
    if (hoverModeOf(tag) == 0 || text == nullptr)
        return;
    float normalised = 0.0f;
    // Text the engine cannot turn into a normalised value changes nothing.
    if (!engine.valueFromEntry(tag, text, &normalised))
        return;
    // Typed values are not recorded as host automation.
    effect.setParameter(tag, normalised);
    if (mainPage != nullptr)
        mainPage->setDirty();
    applyRecordedChanges();
}

}  // namespace qel
