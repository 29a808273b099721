// The image list `vxImL` of the main window: the toolbar's pictures, each kept under a text key
// (the bitmap's file name or path). Keys are compared without regard to case, as the list's
// collection compares them.
#pragma once

#include <string>
#include <vector>

#include <QPixmap>

namespace vx::frame {

class ImageList {
public:
    ImageList() = default;
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    // Adds `picture` under `key`; false (and nothing changes) when the key is blank, already
    // used, or the picture is empty.
    bool add(const std::string& key, const QPixmap& picture);

    // Loads the picture file `path` (a native path) and adds it under `key`; false when the
    // file cannot be read as a picture or add() refuses it.
    bool addFromFile(const std::string& key, const std::string& path);

    // True when a picture is kept under `key`.
    bool contains(const std::string& key) const;

    // The picture under `key`; an empty pixmap when there is none.
    QPixmap picture(const std::string& key) const;

    // Removes every picture.
    void clear();

    int count() const { return static_cast<int>(m_items.size()); }

private:
    struct Item {
        std::string key;
        QPixmap picture;
    };

    const Item* find(const std::string& key) const;

    std::vector<Item> m_items;
};

}  // namespace vx::frame
