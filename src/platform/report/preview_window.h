// The report library's preview window: a top-level window of its own, which outlives the job
// that drew it, shows the document's pages one under the other and lets the operator print it
// or save it as a PDF file. Only the pages in sight are painted, so a document of thousands of
// pages opens and scrolls at once.
//
// Every preview window carries the dynamic property kPreviewWindowProperty (true), so that code
// that walks the top-level windows (the program's end hides every window) can tell previews
// apart with isPreviewWindow() and leave them on screen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace vx::platform::report {

class SpooledDocument;

inline constexpr char kPreviewWindowProperty[] = "vxReportPreview";

// True when `widget` is a preview window of the report library.
bool isPreviewWindow(const QWidget* widget);

// The language of the preview windows' texts.
enum class PreviewLanguage { Portuguese, English };

PreviewLanguage previewLanguage();
// Sets the language of the preview windows opened from now on and of those open.
void setPreviewLanguage(PreviewLanguage language);

// Whether preview windows open maximized, and whether they stay on top of the other windows;
// each applies to the windows opened from now on and to those open.
void setPreviewsMaximized(bool maximized);
void setPreviewsOnTop(bool onTop);

// Opens a preview window of `document` with the settings above and answers it.
class PreviewWindow;
PreviewWindow* openPreview(std::shared_ptr<const SpooledDocument> document);

// The preview windows now open (shown or not).
std::vector<PreviewWindow*> previewWindows();

// The pages of a document one under the other, scrolled vertically (and horizontally when a
// page is wider than the view). A few pages are kept painted; any other is painted when it
// comes into sight.
class PageView : public QAbstractScrollArea {
public:
    explicit PageView(std::shared_ptr<const SpooledDocument> document, QWidget* parent = nullptr);

    // Screen pixels per twip of paper.
    double zoom() const { return m_zoom; }
    // A fixed zoom (kept between the smallest and largest the view allows).
    void setZoom(double zoom);
    // Multiplies the zoom by `factor`.
    void zoomBy(double factor);
    // Pages as wide as the view, now and as the view is resized.
    void fitWidth();

    // The page in sight (the one at a third of the view's height), from 0.
    int currentPage() const;
    // Scrolls so that page `page` starts at the top of the view.
    void showPage(int page);
    // Called with the page in sight whenever it changes.
    void setPageChanged(std::function<void(int)> handler) { m_pageChanged = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize pageSizePixels(int page) const;
    int pageAt(int y) const;
    QImage pageImage(int page);
    void layoutPages();
    void notifyPage();

    std::shared_ptr<const SpooledDocument> m_document;
    double m_zoom = 0.05;
    bool m_fitWidth = true;
    std::vector<int> m_tops;  // each page's top in the scrolled area
    int m_contentHeight = 0;
    int m_contentWidth = 0;
    QCache<int, QImage> m_painted;
    std::function<void(int)> m_pageChanged;
    int m_notifiedPage = -1;
};

class PreviewWindow : public QWidget {
public:
    // A preview of `document` (not shown yet); it deletes itself when closed.
    explicit PreviewWindow(std::shared_ptr<const SpooledDocument> document);

    const SpooledDocument& document() const { return *m_document; }
    PageView* pageView() const { return m_view; }

    // Prints every page on `printer`, which the caller has set up. False when printing failed.
    bool printTo(QPrinter& printer);
    // Prints on the printer of the document's job, without asking.
    bool printToJobPrinter();
    // Writes the document to the PDF file `file` (replaced whole, or left as it was on failure).
    bool saveAsPdf(const QString& file);

    // Asks the operator for a printer, then prints; false when cancelled or failed.
    bool printWithDialog();
    // Asks the operator for a file, then saves; false when cancelled or failed.
    bool saveWithDialog();

    // The texts of the window in the language now set.
    void retranslate();

private:
    void setUpPrinter(QPrinter& printer) const;
    void updatePageLabel(int page);

    std::shared_ptr<const SpooledDocument> m_document;
    PageView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_print = nullptr;
    QAction* m_save = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_fit = nullptr;
    QAction* m_close = nullptr;
    QLabel* m_pageLabel = nullptr;
};

}  // namespace vx::platform::report
