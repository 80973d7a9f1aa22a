/*
 * Builds a configuration description from the first bytes and a layout from the rest, then checks
 * what HLayoutFilter makes of the pair. A layout the reader refuses and a workspace layout end the
 * check without a problem. For the others describe has to run before matches, because it fills the
 * entry that matches looks at.
 */
#include "fuzz/LayoutFilterInput.h"

#include "layout/filter/HLayoutFilter.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>

#include <exception>

namespace zor::fuzz {

namespace {

constexpr size_t headerBytes = 8;

HLayoutFilter::FilterInfo filterOf(const uint8_t* data)
{
    HLayoutFilter::FilterInfo info;
    info.type = data[0] % 4;
    info.bScanViews = (data[1] & 1) != 0;
    info.dScanViews = (data[1] & 2) != 0;
    info.analysis = (data[1] & 4) != 0;
    info.zeroDegreeScan = (data[1] & 8) != 0;
    info.encoderSetup = (data[1] >> 4) % 3;
    // Gives 0 to 15, so counts above maxScans occur too.
    info.scanCount = data[2] % 16;
    // Two kinds share a byte, the even one in the low half: 0x52 in data[3] gives kind 2 for scan
    // 0 and kind 5 for scan 1.
    for (int i = 0; i < HLayoutFilter::maxScans; ++i)
        info.scanTypes[size_t(i)] = data[3 + i / 2] >> (4 * (i % 2)) & 0x7;
    return info;
}

} // namespace

const char* layoutFilterInput(const uint8_t* data, size_t size)
{
    if (size < headerBytes)
        return nullptr;
    const HLayoutFilter::FilterInfo filter = filterOf(data);
    const QByteArray bytes(reinterpret_cast<const char*>(data + headerBytes), int(size - headerBytes));
    HLayoutFilter::Entry entry;
    try {
        entry.doc.loadFromByteArray(bytes);
    } catch (const zor::Exception&) {
        return nullptr;
    } catch (const std::exception&) {
        return "the read threw something else than a zor::Exception";
    }
    if (entry.doc.type == HLayoutDoc::WorkspaceLayout)
        return nullptr;
    // Kept from before describe, to show which places it wrote.
    const HLayoutFilter::FilterInfo before = entry.info;
    HLayoutFilter::describe(entry);
    const int count = entry.doc.configFiles.isEmpty() ? 0 : entry.doc.configFiles[0].scanCount;
    if (entry.info.scanCount != count)
        return "the description has another scan count than the layout";
    // The count comes from the layout and may be negative, so the test for i keeps the index in
    // range.
    for (int i = count; i < HLayoutFilter::maxScans; ++i) {
        if (i >= 0 && entry.info.scanTypes[size_t(i)] != before.scanTypes[size_t(i)])
            return "the description set a kind past the layout's scans";
    }
    const bool matched = HLayoutFilter::matches(entry, filter);
    if (matched && (count > HLayoutFilter::maxScans || filter.scanCount > HLayoutFilter::maxScans))
        return "a layout or description of more than six scans was matched";
    // accepts must equal matches narrowed to single-sheet layouts.
    if (HLayoutFilter::accepts(entry.doc, filter) != (entry.doc.isSingleSheet() && matched))
        return "accepts and matches disagree";
    return nullptr;
}

} // namespace zor::fuzz
