// The image list of the main window's toolbar.
#include "frame/ui/image_list.h"

#include <QString>

#include "runtime/text/text_util.h"

namespace vx::frame {

bool ImageList::add(const std::string& key, const QPixmap& picture) {
    // Keys are unique regardless of case through find: adding "Cut" after "CUT" fails. A blank key
    // or a null picture also fails.
    if (runtime::trim(key).empty() || picture.isNull() || find(key) != nullptr)
        return false;
    m_items.push_back({key, picture});
    return true;
}

bool ImageList::addFromFile(const std::string& key, const std::string& path) {
    QPixmap picture;
    // A file that cannot be loaded as a picture fails before any of add's checks.
    if (!picture.load(QString::fromStdString(path)))
        return false;
    return add(key, picture);
}

bool ImageList::contains(const std::string& key) const {
    return find(key) != nullptr;
}

QPixmap ImageList::picture(const std::string& key) const {
    const Item* item = find(key);
    // An unknown key gives a null QPixmap.
    return item != nullptr ? item->picture : QPixmap();
}

void ImageList::clear() {
    m_items.clear();
}

const ImageList::Item* ImageList::find(const std::string& key) const {
    // Both sides are upper-cased for the comparison, but keys are not trimmed, so " cut" and "cut"
    // are different keys.
    const std::string wanted = runtime::toUpper(key);
    for (const Item& item : m_items) {
        // The first match wins. add's uniqueness check means there is at most one match.
        if (runtime::toUpper(item.key) == wanted)
            return &item;
    }
    return nullptr;
}

}  // namespace vx::frame
