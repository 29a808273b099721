/*
 * Shows a spooled document in top-level windows. Each window's PageView stacks the pages with
 * margins, paints only those in sight and keeps recent page images in a size-bounded cache. Zoom
 * changes, resizes and fit-width mode all go through layoutPages, which recomputes each page's top
 * and the scroll ranges; showPage then restores the page that was in sight. Language and window
 * settings live in function-local statics shared by every window, and their setters walk the open
 * windows found among the application's top-level widgets. Printing and PDF saving both paint the
 * document through paintDocument.
 */
#include "platform/report/preview_window.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/page_painter.h"
#include "platform/report/printer_codes.h"
#include "platform/report/spooled_document.h"

namespace vx::platform::report {
namespace {

constexpr int kMargin = 12;                   // around and between pages, in pixels
// The cache budget is in kilobytes, since each page image costs its byte size over 1024. An 800 by
// 1100 pixel page costs 3437, so about seven such pages stay painted.
constexpr int kPaintedKilobytes = 24 * 1024;  // painted pages kept, by their size
constexpr double kSmallestZoom = 0.005;
constexpr double kLargestZoom = 0.3;
// Zooming in multiplies by this and zooming out divides by it, so one step each way returns to the
// same zoom unless a clamp cut in.
constexpr double kZoomStep = 1.25;

// Both language tables are filled by position, so a field added here needs its text at the same
// place in each table.
struct PreviewTexts {
    const char* caption;
    const char* print;
    const char* save;
    const char* zoomOut;
    const char* zoomIn;
    const char* fitWidth;
    const char* close;
    const char* pageOf;  // %1 the page, %2 the pages
    const char* saveTitle;
    const char* pdfFiles;
    const char* saveFailed;  // %1 the file
    const char* printFailed;
};

constexpr PreviewTexts kPortuguese = {
    "Visualização de impressão",
    "&Imprimir",
    "&Salvar PDF",
    "Diminuir",
    "Aumentar",
    "Ajustar à largura",
    "&Fechar",
    "Página %1 de %2",
    "Salvar como PDF",
    "Arquivos PDF (*.pdf)",
    "Não foi possível gravar o arquivo %1.",
    "Não foi possível imprimir.",
};

constexpr PreviewTexts kEnglish = {
    "Print preview",
    "&Print",
    "&Save PDF",
    "Zoom out",
    "Zoom in",
    "Fit width",
    "&Close",
    "Page %1 of %2",
    "Save as PDF",
    "PDF files (*.pdf)",
    "Could not write the file %1.",
    "Could not print.",
};

PreviewLanguage& languageSetting() {
    // Shared by every window and read afresh by texts() on each call, so a change shows at the
    // next retranslate.
    static PreviewLanguage language = PreviewLanguage::Portuguese;
    return language;
}

struct WindowSettings {
    bool maximized = false;
    bool onTop = false;
};

WindowSettings& windowSettings() {
    static WindowSettings settings;
    return settings;
}

void applyWindowSettings(PreviewWindow& window) {
    const WindowSettings& settings = windowSettings();
    // Read before the flag changes, so a window that was showing can be shown again.
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, settings.onTop);
    if (settings.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    if (visible && !window.isVisible()) {
        window.show();  // changing the flags hid it
    }
}

const PreviewTexts& texts() {
    return languageSetting() == PreviewLanguage::English ? kEnglish : kPortuguese;
}

// The tables hold UTF-8 text with accented letters, so they are decoded as UTF-8.
QString uiText(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

bool isPreviewWindow(const QWidget* widget) {
    // Checks the dynamic property set in the constructor rather than the type, so any widget
    // carrying it counts.
    return widget != nullptr && widget->property(kPreviewWindowProperty).toBool();
}

PreviewLanguage previewLanguage() {
    return languageSetting();
}

void setPreviewLanguage(PreviewLanguage language) {
    languageSetting() = language;
    // Open windows are retitled at once; new ones pick up the language in their constructor.
    for (PreviewWindow* window : previewWindows()) {
        window->retranslate();
    }
}

void setPreviewsMaximized(bool maximized) {
    windowSettings().maximized = maximized;
    for (PreviewWindow* window : previewWindows()) {
        applyWindowSettings(*window);
    }
}

void setPreviewsOnTop(bool onTop) {
    windowSettings().onTop = onTop;
    for (PreviewWindow* window : previewWindows()) {
        applyWindowSettings(*window);
    }
}

PreviewWindow* openPreview(std::shared_ptr<const SpooledDocument> document) {
    auto* window = new PreviewWindow(std::move(document));
    // Settings go on before show(), so changing the flags does not hide and reshow the window.
    applyWindowSettings(*window);
    window->show();
    return window;
}

std::vector<PreviewWindow*> previewWindows() {
    std::vector<PreviewWindow*> out;
    // Hidden top-level windows are listed too; the cast keeps only the preview windows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<PreviewWindow*>(widget); window != nullptr) {
            out.push_back(window);
        }
    }
    return out;
}

PageView::PageView(std::shared_ptr<const SpooledDocument> document, QWidget* parent)
    : QAbstractScrollArea(parent), m_document(std::move(document)), m_painted(kPaintedKilobytes) {
    // There is no automatic background, because paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    // This first layout uses the viewport's current width; resizeEvent lays the pages out again
    // once the view gets its real size.
    layoutPages();
}

QSize PageView::pageSizePixels(int page) const {
    const QSizeF twips = pageSizeTwips(m_document->pageLayout(page));
    // Rounded and kept at one pixel or more, so even the smallest zoom gives a non-empty image. A
    // page 12000 twips wide at zoom 0.05 is 600 pixels.
    return QSize(std::max(1, static_cast<int>(std::lround(twips.width() * m_zoom))),
                 std::max(1, static_cast<int>(std::lround(twips.height() * m_zoom))));
}

void PageView::layoutPages() {
    if (m_fitWidth) {
        double widest = 0;
        for (int page = 0; page < m_document->pageCount(); ++page) {
            widest = std::max(widest, pageSizeTwips(m_document->pageLayout(page)).width());
        }
        // A document with no pages keeps the previous zoom.
        if (widest > 0) {
            // Room is the viewport width less both margins, and at least 50 pixels. With a
            // 924-pixel viewport and a widest page of 12000 twips, the zoom becomes 900 / 12000 =
            // 0.075.
            const int room = std::max(50, viewport()->width() - 2 * kMargin);
            m_zoom = std::clamp(room / widest, kSmallestZoom, kLargestZoom);
        }
    }
    // Tops grow strictly with the page index, which pageAt relies on for its binary search.
    m_tops.resize(static_cast<std::size_t>(m_document->pageCount()));
    int top = kMargin;
    int widest = 0;
    for (int page = 0; page < m_document->pageCount(); ++page) {
        const QSize size = pageSizePixels(page);
        m_tops[static_cast<std::size_t>(page)] = top;
        top += size.height() + kMargin;
        widest = std::max(widest, size.width());
    }
    m_contentHeight = top;
    m_contentWidth = widest + 2 * kMargin;
    // Cached images have the old pixel sizes, so they are dropped.
    m_painted.clear();
    verticalScrollBar()->setPageStep(viewport()->height());
    // Ranges stop at zero, so content shorter or narrower than the view does not scroll.
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
    viewport()->update();
}

int PageView::pageAt(int y) const {
    if (m_tops.empty()) {
        return -1;
    }
    // The page holding y is the one before the first top above y. With tops 12, 1012 and 2012, y =
    // 1500 finds 2012 and answers page 1; a y above the first top answers page 0.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return after == m_tops.begin() ? 0 : static_cast<int>(after - m_tops.begin()) - 1;
}

int PageView::currentPage() const {
    return pageAt(verticalScrollBar()->value() + viewport()->height() / 3);
}

void PageView::showPage(int page) {
    if (page >= 0 && page < static_cast<int>(m_tops.size())) {
        // Moved up by the margin so the gap above the page shows. The scroll bar clamps the value,
        // so near the end a page may stay lower. Pages out of range only notify.
        verticalScrollBar()->setValue(m_tops[static_cast<std::size_t>(page)] - kMargin);
    }
    notifyPage();
}

void PageView::setZoom(double zoom) {
    // Taken before layoutPages moves every top, so the same page stays in sight.
    const int page = currentPage();
    // A fixed zoom ends fit-width mode, so later resizes keep this zoom.
    m_fitWidth = false;
    m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    layoutPages();
    showPage(page);
}

void PageView::zoomBy(double factor) {
    setZoom(m_zoom * factor);
}

void PageView::fitWidth() {
    const int page = currentPage();
    m_fitWidth = true;
    layoutPages();
    showPage(page);
}

QImage PageView::pageImage(int page) {
    // The cache owns its images; a hit returns a copy of the cached image.
    if (const QImage* painted = m_painted.object(page)) {
        return *painted;
    }
    auto image = std::make_unique<QImage>(pageSizePixels(page), QImage::Format_RGB32);
    image->fill(Qt::white);
    {
        QPainter painter(image.get());
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        // Combines the view's zoom with the document's own scale percentage, so the screen shows
        // the scaled page.
        const double scale = m_zoom * m_document->scalePercent() / 100.0;
        painter.scale(scale, scale);
        m_document->paintPage(painter, page);
    }
    // The result is taken before insert, because QCache deletes an object at once when its cost
    // exceeds the whole budget.
    QImage out = *image;
    const auto cost = static_cast<int>(std::max<qsizetype>(1, image->sizeInBytes() / 1024));
    m_painted.insert(page, image.release(), cost);
    return out;
}

void PageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int height = viewport()->height();
    // Starts at the page under the top edge. max turns the -1 of an empty document into 0, which
    // the loop bound then stops.
    for (int page = std::max(0, pageAt(top)); page < static_cast<int>(m_tops.size()); ++page) {
        const int y = m_tops[static_cast<std::size_t>(page)] - top;
        // Tops ascend, so once one page starts below the view, all the rest do too.
        if (y >= height) {
            break;
        }
        const QSize size = pageSizePixels(page);
        // Skips a page whose bottom lies above the view.
        if (y + size.height() <= 0) {
            continue;
        }
        // A page narrower than the viewport is centred, a wider one starts at the left margin;
        // either is then moved by the horizontal scroll.
        const int x = std::max(kMargin, (viewport()->width() - size.width()) / 2) - left;
        // A dark rectangle offset by 3 pixels is drawn first, so the page image covers all of it
        // except a shadow at the right and bottom.
        painter.fillRect(QRect(QPoint(x + 3, y + 3), size), QColor(64, 64, 64));
        painter.drawImage(QPoint(x, y), pageImage(page));
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page is taken before the layout changes, but the view only jumps back to it in fit-width
    // mode, where the zoom changed; at a fixed zoom the scroll position stays.
    const int page = currentPage();
    layoutPages();
    if (m_fitWidth) {
        showPage(page);
    }
}

void PageView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Repaints the whole viewport, because paintEvent draws from the scroll bar values rather than
    // shifting pixels.
    viewport()->update();
    notifyPage();
}

void PageView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_Home:
            bar->setValue(bar->minimum());
            break;
        case Qt::Key_End:
            bar->setValue(bar->maximum());
            break;
        default:
            // Other keys go to the base class and return before accept, leaving acceptance to it.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void PageView::notifyPage() {
    const int page = currentPage();
    // m_notifiedPage starts at -1, so the first call reports the page even when it is page 0.
    if (page != m_notifiedPage) {
        m_notifiedPage = page;
        if (m_pageChanged) {
            m_pageChanged(page);
        }
    }
}

PreviewWindow::PreviewWindow(std::shared_ptr<const SpooledDocument> document)
    : QWidget(nullptr, Qt::Window), m_document(std::move(document)) {
    // Closing deletes the window, which also drops its share of the document.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(kPreviewWindowProperty, true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Actions start without text; retranslate at the end of the constructor fills in every label.
    m_print = m_toolBar->addAction(QString(), [this] { printWithDialog(); });
    m_print->setShortcut(QKeySequence::Print);
    m_save = m_toolBar->addAction(QString(), [this] { saveWithDialog(); });
    m_save->setShortcut(QKeySequence::Save);
    m_toolBar->addSeparator();
    m_zoomOut = m_toolBar->addAction(QString(), [this] { m_view->zoomBy(1 / kZoomStep); });
    m_zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoomIn = m_toolBar->addAction(QString(), [this] { m_view->zoomBy(kZoomStep); });
    m_zoomIn->setShortcut(QKeySequence::ZoomIn);
    m_fit = m_toolBar->addAction(QString(), [this] { m_view->fitWidth(); });
    m_toolBar->addSeparator();
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    m_toolBar->addSeparator();
    m_close = m_toolBar->addAction(QString(), [this] { close(); });
    m_close->setShortcut(Qt::Key_Escape);

    // Created before retranslate runs, because retranslate reads the current page from the view.
    m_view = new PageView(m_document, this);
    m_view->setPageChanged([this](int page) { updatePageLabel(page); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);

    // The default size shrinks to 90% of the primary screen's free area when that area is smaller.
    QSize size(900, 1000);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    }
    resize(size);
    retranslate();
    m_view->setFocus();
}

void PreviewWindow::retranslate() {
    const PreviewTexts& t = texts();
    // The title is the document's title followed by the caption, or the caption alone when the
    // title is empty.
    setWindowTitle(m_document->title().isEmpty() ? uiText(t.caption)
                                                 : m_document->title() + " - " + uiText(t.caption));
    m_print->setText(uiText(t.print));
    m_save->setText(uiText(t.save));
    m_zoomOut->setText(uiText(t.zoomOut));
    m_zoomIn->setText(uiText(t.zoomIn));
    m_fit->setText(uiText(t.fitWidth));
    m_close->setText(uiText(t.close));
    updatePageLabel(m_view->currentPage());
}

void PreviewWindow::updatePageLabel(int page) {
    // Pages are shown counting from 1: page 0 of a three-page document reads "Page 1 of 3".
    m_pageLabel->setText(uiText(texts().pageOf).arg(page + 1).arg(m_document->pageCount()));
}

void PreviewWindow::setUpPrinter(QPrinter& printer) const {
    const PrintSettings& settings = m_document->printSettings();
    // Empty or unset fields leave the printer's defaults; only values that are set are applied.
    if (!settings.printerName.isEmpty()) {
        printer.setPrinterName(settings.printerName);
    }
    // Full-page mode matches PagePainter, whose coordinates start at the paper's corner.
    printer.setFullPage(true);
    printer.setDocName(m_document->title());
    // A copy count of zero or less still prints one copy.
    printer.setCopyCount(std::max(1, settings.copies));
    if (settings.resolution > 0) {
        printer.setResolution(settings.resolution);
    }
    if (settings.colourMode) {
        printer.setColorMode(*settings.colourMode);
    }
    if (settings.duplex) {
        printer.setDuplex(*settings.duplex);
    }
    if (settings.paperSource) {
        printer.setPaperSource(*settings.paperSource);
    }
    if (m_document->pageCount() > 0) {
        // Only the first page's layout is set here; paintDocument gives each page its own layout
        // as it goes.
        printer.setPageLayout(m_document->pageLayout(0));
    }
}

bool PreviewWindow::printTo(QPrinter& printer) {
    printer.setFullPage(true);
    // A document name already on the printer is kept.
    if (printer.docName().isEmpty()) {
        printer.setDocName(m_document->title());
    }
    return paintDocument(*m_document, printer);
}

bool PreviewWindow::printToJobPrinter() {
    // With no installed printer, no job is started.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    return printTo(printer);
}

bool PreviewWindow::saveAsPdf(const QString& file) {
    // QSaveFile writes to a temporary file, so an existing file is replaced only on commit.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    bool painted = false;
    {
        // The writer lives only in this block, so it is gone before out is committed or cancelled.
        QPdfWriter writer(&out);
        writer.setTitle(m_document->title());
        writer.setCreator(QApplication::applicationName());
        painted = paintDocument(*m_document, writer);
    }
    if (!painted) {
        // Discards what was written and leaves any existing file untouched.
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool PreviewWindow::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog returns false without a message.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    if (!printTo(printer)) {
        QMessageBox::information(this, windowTitle(), uiText(texts().printFailed));
        return false;
    }
    return true;
}

bool PreviewWindow::saveWithDialog() {
    const PreviewTexts& t = texts();
    QString file =
        QFileDialog::getSaveFileName(this, uiText(t.saveTitle), QString(), uiText(t.pdfFiles));
    if (file.isEmpty()) {
        return false;
    }
    // Appends the extension when it is missing: "report" becomes "report.pdf", while "A.PDF" stays
    // as typed.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        file += QStringLiteral(".pdf");
    }
    if (!saveAsPdf(file)) {
        QMessageBox::information(this, windowTitle(), uiText(t.saveFailed).arg(file));
        return false;
    }
    return true;
}

}  // namespace vx::platform::report
