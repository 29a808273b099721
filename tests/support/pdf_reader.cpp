/*
 * Runs pdftotext and pdfinfo as child processes and reads their standard output: page text comes
 * straight from pdftotext, while metadata, page count and page size are taken from pdfinfo's "Key:
 * value" lines with regular expressions.
 */
#include "support/pdf_reader.h"

#include <cstdlib>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vx::test {
namespace {

// The standard output of `program` run with `arguments`; "" when it fails.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A process that runs over 60 seconds, crashes or exits non-zero yields an empty string.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pathOf(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

}  // namespace

std::string pdfPageText(const std::filesystem::path& pdf, int page) {
    const QString number = QString::number(page);
    // -f and -l with the same number limit output to that page; "-" sends it to standard output.
    return run("pdftotext", {"-layout", "-f", number, "-l", number, pathOf(pdf), "-"})
        .toStdString();
}

std::string pdfInfo(const std::filesystem::path& pdf, const std::string& key) {
    const QString info = run("pdfinfo", {pathOf(pdf)});
    const QRegularExpression line(
        "^" + QRegularExpression::escape(QString::fromStdString(key)) + R"(:\s+(.*)$)",
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed().toStdString() : std::string();
}

int pdfPageCount(const std::filesystem::path& pdf) {
    // atoi gives 0 for the empty text pdfInfo returns on failure.
    return std::atoi(pdfInfo(pdf, "Pages").c_str());
}

PdfPageSize pdfPageSize(const std::filesystem::path& pdf, int page) {
    const QString number = QString::number(page);
    const QString info = run("pdfinfo", {"-f", number, "-l", number, pathOf(pdf)});
    const QRegularExpressionMatch match =
        QRegularExpression(R"(^Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+))",
                           QRegularExpression::MultilineOption)
            .match(info);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

}  // namespace vx::test
