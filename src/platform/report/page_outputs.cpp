/*
 * Provides the destinations a report page stream is sent to, all driven through PageOutput in the
 * same order: beginPage, a draw for each operation, endPage, and finish once at the end, with
 * setTitle at any time. One output paints onto a PDF writer or a printer through PagePainter; one
 * gathers operations page by page into a shared SpooledDocument; one writes texts only, as an HTML
 * page. File outputs write through QSaveFile, so the target file is replaced only when finish
 * commits; an unfinished output cancels the file, or aborts the printer job, when it is destroyed.
 */
#include "platform/report/page_outputs.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include "platform/report/html_page.h"
#include "platform/report/page_painter.h"
#include "platform/report/printer_codes.h"

namespace vx::platform::report {
namespace {

// Pictures kept loaded by a painting output: a report repeats the same few (a logo).
constexpr int kKeptPictures = 8;

// Owns either a PDF writer writing into m_file, or a printer with no file; m_pages paints on
// whichever of the two is set.
class PainterOutput : public PageOutput {
public:
    PainterOutput(std::unique_ptr<QSaveFile> file, std::unique_ptr<QPdfWriter> writer,
                  std::unique_ptr<QPrinter> printer, int scalePercent)
        : m_file(std::move(file)), m_writer(std::move(writer)), m_printer(std::move(printer)) {
        // The writer takes precedence; with no writer the printer must be set, or this
        // dereferences null.
        m_pages = std::make_unique<PagePainter>(
            m_writer ? static_cast<QPagedPaintDevice&>(*m_writer) : *m_printer, scalePercent);
    }

    // Destruction before finish counts as abandoning the job.
    ~PainterOutput() override {
        if (!m_finished) {
            // An abandoned job leaves nothing: the printer drops it, the file keeps what it had.
            if (m_printer && m_pages->started()) {
                m_printer->abort();
            }
            // The painter is ended before the file is cancelled, so nothing more is written into
            // it.
            m_pages->end();
            if (m_file) {
                m_file->cancelWriting();
            }
        }
    }

    bool beginPage(const QPageLayout& layout) override { return m_pages->beginPage(layout); }

    // Pictures are looked up by file name, so only picture operations load an image.
    void draw(const PageOperation& operation) override {
        paintOperation(
            m_pages->painter(), operation,
            operation.kind == OperationKind::Bitmap ? picture(operation.text) : QImage());
    }

    // PagePainter starts a new page on the next beginPage, so ending a page needs no work here.
    bool endPage() override { return true; }

    void setTitle(const QString& title) override {
        if (m_writer) {
            m_writer->setTitle(title);
        } else {
            m_printer->setDocName(title);
        }
    }

    // Set first so that the destructor does not cancel or abort after this, whatever the result.
    bool finish() override {
        m_finished = true;
        bool done = m_pages->end();
        if (m_file) {
            // The PDF writer writes into m_file, so it is released before the file is committed or
            // cancelled.
            m_writer.reset();
            if (done) {
                done = m_file->commit();
            } else {
                m_file->cancelWriting();
            }
        }
        return done;
    }

private:
    // A file that fails to load is kept as a null image too, so it is not retried and paints
    // nothing.
    QImage picture(const QString& file) {
        if (const auto found = m_pictures.constFind(file); found != m_pictures.constEnd()) {
            return *found;
        }
        // When the cache is full, it is emptied completely before a new picture is added, so the
        // next eight distinct files are kept.
        if (m_pictures.size() >= kKeptPictures) {
            m_pictures.clear();
        }
        // The same image object each time lets the PDF keep one copy of the picture.
        return *m_pictures.insert(file, QImage(file));
    }

    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PagePainter> m_pages;
    QHash<QString, QImage> m_pictures;
    bool m_finished = false;
};

// Keeps the current page's operations until endPage, then hands the whole page to the shared
// document.
class SpoolOutput : public PageOutput {
public:
    explicit SpoolOutput(std::shared_ptr<SpooledDocument> document)
        : m_document(std::move(document)) {}

    // The operations are cleared here too, so a page begun twice without endPage does not carry
    // old operations over.
    bool beginPage(const QPageLayout& layout) override {
        m_layout = layout;
        m_operations.clear();
        return m_document->isOpen();
    }

    void draw(const PageOperation& operation) override {
        m_operations.push_back(operation);
        if (operation.kind == OperationKind::Bitmap) {
            // A picture is stored in the document, and the stored operation keeps the number that
            // addImage returns for it.
            m_operations.back().image = m_document->addImage(operation.text);
        }
    }

    bool endPage() override {
        const bool added = m_document->addPage(m_layout, m_operations);
        m_operations.clear();
        return added;
    }

    void setTitle(const QString& title) override { m_document->setTitle(title); }

    // Succeeds only when the document holds at least one page.
    bool finish() override { return m_document->pageCount() > 0; }

private:
    std::shared_ptr<SpooledDocument> m_document;
    QPageLayout m_layout;
    std::vector<PageOperation> m_operations;
};

// The page is 96 pixels to the inch, as a browser shows it.
constexpr double kTwipsPerPixel = kTwipsPerInch / 96.0;

// Writes paragraphs into a temporary file while the pages arrive, because the opening lists every
// font rule and those are known only after the last page; finish then writes opening, body and
// closing into the target.
class HtmlOutput : public PageOutput {
public:
    HtmlOutput(std::unique_ptr<QSaveFile> file, int scalePercent)
        : m_file(std::move(file)), m_scale(scalePercent / 100.0) {
        // The temporary file is opened at once; if that fails, m_ok stays false and every later
        // step fails.
        m_body.setFileTemplate(QDir::tempPath() + QStringLiteral("/vx-report-XXXXXX.html"));
        m_ok = m_body.open();
    }

    bool beginPage(const QPageLayout& layout) override {
        m_pageHeight = pixels(pageSizeTwips(layout).height() / m_scale);
        return m_ok;
    }

    void draw(const PageOperation& operation) override {
        if (operation.kind != OperationKind::Text || !m_ok) {
            return;
        }
        // Only texts are written. A pen above 0 gives a border of at least one pixel, even when
        // its width rounds to 0.
        const int border = operation.pen > 0 ? std::max(1, pixels(operation.pen)) : 0;
        const std::string line =
            htmlParagraph(operation.text.toStdString(), pixels(operation.left),
                          pixels(operation.top), m_pageTop, fontId(operation), border);
        // After one short write m_ok stays false, later draws do nothing, and finish cancels the
        // file.
        m_ok = m_body.write(line.data(), static_cast<qint64>(line.size())) ==
               static_cast<qint64>(line.size());
    }

    bool endPage() override {
        // Pages are stacked one below another: each page's texts are moved down by the heights of
        // the pages before it.
        m_pageTop += m_pageHeight;
        return m_ok;
    }

    void setTitle(const QString& title) override { m_title = title; }

    // The target file is cancelled on any failure, so a failed export leaves no partial page
    // behind.
    bool finish() override {
        if (!m_ok || !m_body.seek(0)) {
            m_file->cancelWriting();
            return false;
        }
        const std::string opening = htmlOpening(m_title.toStdString(), m_fonts);
        const std::string closing = htmlClosing();
        bool written = m_file->write(opening.data(), static_cast<qint64>(opening.size())) ==
                       static_cast<qint64>(opening.size());
        // The body is copied in 64 KiB blocks; an empty block before the end counts as a failed
        // read.
        while (written && !m_body.atEnd()) {
            const QByteArray block = m_body.read(1 << 16);
            written = !block.isEmpty() && m_file->write(block) == block.size();
        }
        written = written && m_file->write(closing.data(), static_cast<qint64>(closing.size())) ==
                                 static_cast<qint64>(closing.size());
        if (!written) {
            m_file->cancelWriting();
            return false;
        }
        return m_file->commit();
    }

private:
    // At 100%, 1440 twips give 96 pixels; at 50%, 48.
    int pixels(double twips) const {
        return static_cast<int>(std::lround(twips * m_scale / kTwipsPerPixel));
    }

    // The id of the style rule of the operation's font and colours, made on first use.
    std::string fontId(const PageOperation& operation) {
        const FontSpec& font = operation.font;
        // A text that is not opaque gets a white background in its rule, so it shares a rule with
        // opaque texts on white.
        const QRgb back = operation.opaque ? operation.back.rgb() : qRgb(255, 255, 255);
        const auto key = std::make_tuple(font.family, font.sizeTwips, font.bold, font.italic,
                                         font.underline, font.strike, operation.fore.rgb(), back);
        if (const auto found = m_fontIds.find(key); found != m_fontIds.end()) {
            return found->second;
        }
        HtmlFont html;
        // Ids run F1, F2 and so on, in order of first use, so the same sequence of pages always
        // gives the same ids.
        html.id = "F" + std::to_string(m_fonts.size() + 1);
        html.name = fontOf(font).family().toStdString();
        // Twips become points scaled by the output percentage: 200 twips give 10 points at 100%
        // and 15 at 150%.
        html.size = font.sizeTwips / kTwipsPerPoint * m_scale;
        html.bold = font.bold;
        html.italic = font.italic;
        html.underline = font.underline;
        html.strike = font.strike;
        html.fore = operation.fore.rgb() & 0xFFFFFF;
        html.back = back & 0xFFFFFF;
        m_fonts.push_back(html);
        m_fontIds.emplace(key, html.id);
        return html.id;
    }

    std::unique_ptr<QSaveFile> m_file;
    double m_scale;
    QTemporaryFile m_body;
    bool m_ok = false;
    QString m_title;
    int m_pageTop = 0;
    int m_pageHeight = 0;
    std::vector<HtmlFont> m_fonts;
    std::map<std::tuple<QString, int, bool, bool, bool, bool, QRgb, QRgb>, std::string> m_fontIds;
};

// An empty file name, or a file that cannot be opened for writing, gives null, which the output
// factories pass on to their callers.
std::unique_ptr<QSaveFile> createFile(const QString& file) {
    auto out = std::make_unique<QSaveFile>(file);
    if (file.isEmpty() || !out->open(QIODevice::WriteOnly)) {
        return nullptr;
    }
    return out;
}

}  // namespace

std::unique_ptr<PageOutput> pdfOutput(const QString& file, int scalePercent) {
    std::unique_ptr<QSaveFile> out = createFile(file);
    if (!out) {
        return nullptr;
    }
    // The writer writes into the save file, which stays owned by the output and is committed only
    // by finish.
    auto writer = std::make_unique<QPdfWriter>(out.get());
    writer->setCreator(QApplication::applicationName());
    return std::make_unique<PainterOutput>(std::move(out), std::move(writer), nullptr,
                                           scalePercent);
}

// A printer output has no file, so its finish result comes only from ending the painter.
std::unique_ptr<PageOutput> printerOutput(std::unique_ptr<QPrinter> printer, int scalePercent) {
    return std::make_unique<PainterOutput>(nullptr, nullptr, std::move(printer), scalePercent);
}

std::unique_ptr<PageOutput> spoolOutput(std::shared_ptr<SpooledDocument> document) {
    return std::make_unique<SpoolOutput>(std::move(document));
}

std::unique_ptr<PageOutput> htmlOutput(const QString& file, int scalePercent) {
    std::unique_ptr<QSaveFile> out = createFile(file);
    if (!out) {
        return nullptr;
    }
    return std::make_unique<HtmlOutput>(std::move(out), scalePercent);
}

}  // namespace vx::platform::report
