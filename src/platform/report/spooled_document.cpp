/*
 * Appends pictures and pages to a temporary spool file and reads them back by the offsets it
 * records. addImage writes a QImage once per absolute path and remembers where it starts. addPage
 * streams a page's operations into memory, compresses them, and appends them, keeping the offset
 * and paper in m_pages. page and image seek to a recorded offset and decode; image also keeps
 * decoded pictures in a QCache weighed in kilobytes. Every call shares the one file position, so
 * each seeks before it streams.
 */
#include "platform/report/spooled_document.h"

#include <algorithm>
#include <memory>

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace vx::platform::report {
namespace {

// Writers and readers all set this same version, so what addPage and addImage write decodes the
// same way in page and image.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// zlib's fastest level: a page is compressed as it ends, while the report is being drawn.
constexpr int kCompression = 1;
// Pictures kept in memory, counted in kilobytes.
constexpr int kImageCacheKilobytes = 64 * 1024;

}  // namespace

SpooledDocument::SpooledDocument()
    : m_file(QDir::tempPath() + QStringLiteral("/vx-report-XXXXXX.spool")),
      m_images(kImageCacheKilobytes) {
    // Creating the temporary file can fail; addImage and addPage then refuse to write, and reads
    // fail at their seek.
    m_open = m_file.open();
}

std::int32_t SpooledDocument::addImage(const QString& file) {
    // Keyed by absolute path, so "a.png" and "./a.png" share one number, and a path already added
    // answers its number without reading the file again.
    const QString key = QFileInfo(file).absoluteFilePath();
    if (const auto found = m_imageOfFile.find(key); found != m_imageOfFile.end()) {
        return found->second;
    }
    QImage picture(file);
    // Reads move the shared file position, so each write first seeks to the end; the offset is
    // taken after that seek.
    if (picture.isNull() || !m_open || !m_file.seek(m_file.size())) {
        return -1;
    }
    const qint64 offset = m_file.pos();
    QDataStream stream(&m_file);
    stream.setVersion(kStreamVersion);
    stream << picture;
    if (stream.status() != QDataStream::Ok) {
        return -1;
    }
    // A picture's number is its index in m_imageOffsets: the first picture added is 0, the next 1,
    // and so on.
    const auto number = static_cast<std::int32_t>(m_imageOffsets.size());
    m_imageOffsets.push_back(offset);
    m_imageOfFile.emplace(key, number);
    return number;
}

bool SpooledDocument::addPage(const QPageLayout& layout,
                              const std::vector<PageOperation>& operations) {
    if (!m_open || !m_file.seek(m_file.size())) {
        return false;
    }
    // The page is built whole in memory so that it can be compressed as one block; the inner scope
    // ends the stream before raw is compressed.
    QByteArray raw;
    {
        QDataStream page(&raw, QIODevice::WriteOnly);
        page.setVersion(kStreamVersion);
        page << static_cast<quint32>(operations.size());
        for (const PageOperation& operation : operations) {
            page << operation;
        }
    }
    const qint64 offset = m_file.pos();
    QDataStream stream(&m_file);
    stream.setVersion(kStreamVersion);
    // A page repeats its fonts and colours from text to text: compressed, it takes an eighth.
    stream << qCompress(raw, kCompression);
    // On failure the file is cut back to where the page began, so no half-written bytes stay
    // behind and m_pages gets no entry.
    if (stream.status() != QDataStream::Ok || !m_file.flush()) {
        m_file.resize(offset);
        return false;
    }
    m_pages.push_back({offset, layout});
    return true;
}

std::vector<PageOperation> SpooledDocument::page(int page) const {
    std::vector<PageOperation> out;
    if (page < 0 || page >= pageCount() || !m_file.seek(m_pages[page].offset)) {
        return out;
    }
    QDataStream stream(&m_file);
    stream.setVersion(kStreamVersion);
    QByteArray compressed;
    stream >> compressed;
    const QByteArray raw = qUncompress(compressed);
    QDataStream operations(raw);
    operations.setVersion(kStreamVersion);
    quint32 count = 0;
    operations >> count;
    // The loop stops once a read fails, so a damaged count cannot drive millions of empty reads.
    for (quint32 i = 0; i < count && operations.status() == QDataStream::Ok; ++i) {
        PageOperation operation;
        operations >> operation;
        out.push_back(std::move(operation));
    }
    // Any failed read, of the compressed block or of an operation, answers an empty page rather
    // than a partial one.
    if (stream.status() != QDataStream::Ok || operations.status() != QDataStream::Ok) {
        out.clear();
    }
    return out;
}

QImage SpooledDocument::image(std::int32_t image) const {
    if (image < 0 || image >= static_cast<std::int32_t>(m_imageOffsets.size())) {
        return {};
    }
    // A cache hit skips the disk entirely.
    if (const QImage* cached = m_images.object(image)) {
        return *cached;
    }
    if (!m_file.seek(m_imageOffsets[image])) {
        return {};
    }
    QDataStream stream(&m_file);
    stream.setVersion(kStreamVersion);
    auto picture = std::make_unique<QImage>();
    stream >> *picture;
    QImage out = *picture;
    // The cost is the size in kilobytes, at least 1: a 4 MB picture costs 4096 of the 65536 limit,
    // so about sixteen such pictures stay cached.
    const auto cost = static_cast<int>(std::max<qsizetype>(1, picture->sizeInBytes() / 1024));
    // The cache takes ownership of the released pointer and may delete it at once when it does not
    // fit, which is why out was copied first.
    m_images.insert(image, picture.release(), cost);
    return out;
}

// Reads the page once; only Bitmap operations fetch their picture, every other operation gets an
// empty QImage.
void SpooledDocument::paintPage(QPainter& painter, int page) const {
    for (const PageOperation& operation : this->page(page)) {
        paintOperation(painter, operation,
                       operation.kind == OperationKind::Bitmap ? image(operation.image) : QImage());
    }
}

}  // namespace vx::platform::report
