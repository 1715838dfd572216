#pragma once

#include "platform/sys/FormatSettings.h"
#include "platform/report/ReportDocument.h"

#include <QStringList>
#include <memory>
#include <vector>

class TppReport;

// What components need while they are laid out: the report, the page,
// the settings and the one set of font metrics every line is wrapped with.
class TReportLayoutContext {
public:
    TReportLayoutContext(TppReport& Report, const TFormatSettings& Settings);
    TppReport& Report() const { return FReport; }
    const TFormatSettings& Settings() const { return FSettings; }
    int PageNo() const;
    int PageCount() const;
    QString BandName;

    // The drawn font of a component's font ("Arial" becomes Liberation Sans).
    static TDrawFont DrawFont(const struct TppFont& Font);
    // The height of one line of the font.
    static TMicrons LineHeight(const TDrawFont& Font);
    static TMicrons TextWidth(const TDrawFont& Font, const QString& Text);
    // Text broken at CR, LF or CR LF, then wrapped to Width: between words,
    // or at any character with CharWrap. Without WordWrap each piece stays
    // one line (cut by the painter at the box).
    static QStringList WrapText(const TDrawFont& Font, const QString& Text, TMicrons Width, bool WordWrap,
                                bool CharWrap);

    // Per drawn item of the band being laid out, what the engine needs to
    // split it over pages (bits of TItemFlag), kept alongside the items.
    enum TItemFlag : unsigned { ifNone = 0, ifStretchRule = 1, ifReprint = 2, ifTextLine = 4 };
    std::vector<unsigned> ItemFlags;
    void MarkItems(size_t First, size_t End, unsigned Flags);

private:
    static QStringList Wrap(const TDrawFont& Font, const QString& Text, TMicrons Width, bool WordWrap,
                            bool CharWrap);
    TppReport& FReport;
    const TFormatSettings& FSettings;
};

// While one is alive (on this thread), every text is measured and wrapped
// once: both passes of a report lay out the same texts, many of them alike.
class TMeasureCache {
public:
    TMeasureCache();
    ~TMeasureCache();
    TMeasureCache(const TMeasureCache&) = delete;
    TMeasureCache& operator=(const TMeasureCache&) = delete;

private:
    friend class TReportLayoutContext;
    struct TFont;
    TFont& Font(const TDrawFont& Font);
    TMeasureCache* FOuter;
    std::vector<std::unique_ptr<TFont>> FFonts;
};
