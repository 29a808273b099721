// The help texts: two-column lists of names and descriptions.
#include "app/help.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace vx::app {
namespace {

constexpr const char* kProgram = "utilestduplica";
constexpr const char* kGlobalUsage = "utilestduplica [--settings FILE]";
constexpr qsizetype kLineWidth = 80;

using Rows = std::vector<std::pair<QString, QString>>;

// "-h, --help" or "--settings FILE": how an option is typed.
QString optionSpelling(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? "-" : "--") + name;
    QString spelling = names.join(", ");
    if (!option.valueName().isEmpty())
        spelling += " " + option.valueName();
    return spelling;
}

// `units` joined by blanks and broken between them into lines that fit kLineWidth when they
// start at column `indent`; the lines after the first are indented to it.
std::string wrapped(const QStringList& units, qsizetype indent) {
    QString out;
    qsizetype column = indent;
    for (const QString& unit : units) {
        if (column > indent && column + 1 + unit.size() > kLineWidth) {
            out += '\n' + QString(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += unit;
        column += unit.size();
    }
    return out.toStdString();
}

QStringList words(const QString& text) {
    return text.split(' ', Qt::SkipEmptyParts);
}

// The words of a usage line with each option kept together with its value ("--kind K",
// "[--server HOST]"), so that a line break never parts them.
QStringList usageUnits(const QString& usage) {
    QStringList units;
    for (const QString& word : words(usage)) {
        const bool optionWithoutValue =
            !units.isEmpty() && (units.back().startsWith('-') || units.back().startsWith('[')) &&
            !units.back().contains(' ') && !units.back().endsWith(']');
        if (optionWithoutValue && !word.startsWith('-') && !word.startsWith('['))
            units.back() += ' ' + word;
        else
            units << word;
    }
    return units;
}

Rows optionRows(const QList<QCommandLineOption>& options) {
    Rows rows;
    for (const QCommandLineOption& option : options)
        rows.emplace_back(optionSpelling(option), option.description());
    return rows;
}

// Prints `rows` under `title`, the descriptions lined up after the longest name.
void printRows(const char* title, const Rows& rows) {
    if (rows.empty())
        return;
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    std::cout << '\n' << title << ":\n";
    for (const auto& [name, description] : rows) {
        std::cout << "  " << name.leftJustified(width + 2).toStdString()
                  << wrapped(words(description), width + 4) << '\n';
    }
}

}  // namespace

void printProgramHelp(const QList<const Command*>& commands,
                      const QList<QCommandLineOption>& globalOptions) {
    std::cout << "Utilitario duplicador de Estoque " << VX_VERSION << "\n\n"
              << "Usage: " << kGlobalUsage << " [COMMAND [OPTIONS]]\n\n"
              << "Without a command, the program opens its windows (it needs a display).\n";
    Rows rows;
    for (const Command* command : commands)
        rows.emplace_back(command->name, command->summary);
    printRows("Commands", rows);
    printRows("Options", optionRows(globalOptions));
    std::cout << "\nSee '" << kProgram << " COMMAND --help' for a command's options.\n";
}

void printCommandHelp(const Command& command) {
    const QString usage = QString("%1 %2 %3").arg(kGlobalUsage, command.name, command.usage);
    std::cout << command.summary.toStdString() << "\n\n"
              << "Usage: " << wrapped(usageUnits(usage), std::char_traits<char>::length("Usage: "))
              << '\n';
    printRows("Options", optionRows(command.options));
}

}  // namespace vx::app
