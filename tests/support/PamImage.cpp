/*
 * Parses a string holding PAM images one after another. ReadHeader takes the text header and
 * leaves the stream at the first pixel byte, from where ReadPamImages reads the block whose size
 * the header gives, until the bytes run out.
 */
#include "support/PamImage.h"

#include <sstream>

namespace tv {

namespace {

bool ReadHeader(std::istringstream& input, PamImage* image) {
    std::string word;
    if (!(input >> word) || word != "P7") {
        return false;
    }
    int depth = 0;
    int maxval = 0;
    std::string tupleType;
    while (input >> word && word != "ENDHDR") {
        if (word == "WIDTH") {
            input >> image->width;
        } else if (word == "HEIGHT") {
            input >> image->height;
        } else if (word == "DEPTH") {
            input >> depth;
        } else if (word == "MAXVAL") {
            input >> maxval;
        } else if (word == "TUPLTYPE") {
            input >> tupleType;
        } else {
            return false;
        }
    }
    // Extraction stops before the newline that follows ENDHDR; left unread, it would shift every
    // pixel byte by one.
    input.get();
    return word == "ENDHDR" && depth == 4 && maxval == 255 && tupleType == "RGB_ALPHA" &&
           image->width > 0 && image->height > 0;
}

}  // namespace

// Empty input is a success with no images. On failure the images read before the bad one stay in
// the list.
bool ReadPamImages(const std::string& bytes, std::vector<PamImage>* images) {
    std::istringstream input(bytes);
    images->clear();
    while (input.peek() != std::char_traits<char>::eof()) {
        PamImage image;
        if (!ReadHeader(input, &image)) {
            return false;
        }
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        input.read(reinterpret_cast<char*>(image.rgba.data()),
                   static_cast<std::streamsize>(image.rgba.size()));
        // A block cut short fails: a 2 x 1 image needs 2 * 1 * 4 = 8 bytes.
        if (input.gcount() != static_cast<std::streamsize>(image.rgba.size())) {
            return false;
        }
        images->push_back(std::move(image));
    }
    return true;
}

}  // namespace tv
