#include "platform/linux/PpdMedia.h"

#include "platform/linux/CupsConnection.h"

#include <QFile>

#include <cmath>
#include <cstring>

// CUPS marks its PPD calls deprecated in favour of the IPP attributes, but
// only the PPD keeps each queue's own paper names, keywords and order: the
// IPP view sorts the papers, renames them to PWG keywords and loses their
// display names. CUPS still gives every queue it drives a PPD.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace platform {

namespace {

struct PpdClose {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

int Twips(float points) { return int(std::lround(points * 20.0f)); }

std::vector<PaperSize> Sizes(ppd_file_t* ppd) {
    std::vector<PaperSize> sizes;
    ppd_option_t* option = ppdFindOption(ppd, "PageSize");
    if (!option) return sizes;
    for (int i = 0; i < option->num_choices; ++i) {
        const ppd_choice_t& choice = option->choices[i];
        const ppd_size_t* size = ppdPageSize(ppd, choice.choice);
        if (!size || size->width <= 0 || size->length <= 0) continue;
        PaperSize paper;
        paper.keyword = QString::fromUtf8(choice.choice);
        paper.name = QString::fromUtf8(choice.text);
        paper.twips = QSize(Twips(size->width), Twips(size->length));
        paper.margins = QMargins(Twips(size->left), Twips(size->length - size->top),
                                 Twips(size->width - size->right), Twips(size->bottom));
        sizes.push_back(paper);
    }
    return sizes;
}

std::vector<PaperSource> Sources(ppd_file_t* ppd) {
    std::vector<PaperSource> sources;
    ppd_option_t* option = ppdFindOption(ppd, "InputSlot");
    if (!option) return sources;
    for (int i = 0; i < option->num_choices; ++i)
        sources.push_back(
            {QString::fromUtf8(option->choices[i].choice), QString::fromUtf8(option->choices[i].text)});
    return sources;
}

QString DefaultChoice(ppd_file_t* ppd, const char* keyword) {
    ppd_option_t* option = ppdFindOption(ppd, keyword);
    return option ? QString::fromUtf8(option->defchoice) : QString();
}

// Paper and source belong to the envelope definition; the page region and
// imageable-area options only follow the page size.
bool IsPaperOption(const char* keyword) {
    for (const char* paper : {"PageSize", "PageRegion", "InputSlot", "ImageableArea", "PaperDimension"})
        if (strcmp(keyword, paper) == 0) return true;
    return false;
}

std::vector<QueueOption> Options(ppd_file_t* ppd) {
    std::vector<QueueOption> options;
    for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
        if (IsPaperOption(option->keyword) || option->num_choices == 0) continue;
        QueueOption read;
        read.keyword = QString::fromUtf8(option->keyword);
        read.name = QString::fromUtf8(option->text[0] ? option->text : option->keyword);
        read.defaultChoice = QString::fromUtf8(option->defchoice);
        for (int i = 0; i < option->num_choices; ++i) {
            const ppd_choice_t& choice = option->choices[i];
            if (strcmp(choice.choice, "Custom") == 0) continue; // needs parameters this dialog does not ask
            read.choices.push_back({QString::fromUtf8(choice.choice),
                                    QString::fromUtf8(choice.text[0] ? choice.text : choice.choice)});
        }
        if (!read.choices.empty()) options.push_back(std::move(read));
    }
    return options;
}

} // namespace

PpdMedia ReadPpdMedia(http_t* http, const QByteArray& queue) {
    PpdMedia media;
    const char* file = cupsGetPPD2(http, queue.constData());
    if (!file) {
        // A raw queue has no PPD and so no paper choices.
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            media.error = QString("The paper choices of %1 cannot be read: %2")
                              .arg(QString::fromUtf8(queue), LastCupsError());
        return media;
    }
    std::unique_ptr<ppd_file_t, PpdClose> ppd(ppdOpenFile(file));
    QFile::remove(QString::fromLocal8Bit(file));
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = ppdLastError(&line);
        media.error = QString("The PPD of %1 cannot be read: %2 on line %3")
                          .arg(QString::fromUtf8(queue), QString::fromUtf8(ppdErrorString(status)))
                          .arg(line);
        return media;
    }
    ppdLocalize(ppd.get());
    media.sizes = Sizes(ppd.get());
    media.sources = Sources(ppd.get());
    media.defaultSize = DefaultChoice(ppd.get(), "PageSize");
    media.defaultSource = DefaultChoice(ppd.get(), "InputSlot");
    media.options = Options(ppd.get());
    return media;
}

} // namespace platform
