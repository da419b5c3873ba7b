#pragma once
// A question list's own pictures. A record's "Image" names a picture; the game's built-in
// pictures are found by that name ("cat" -> images/cat.png among the game's assets), and a list
// a player brings may bring its pictures beside it:
//   a list file:  the folder "images" next to it ("lists/動物.xml" -> "lists/images/NAME.png")
//   a web list:   "images/" under the list's address ("https://host/q/動物.xml" ->
//                 "https://host/q/images/NAME.png")
// as NAME.png, NAME.jpg or NAME.jpeg (or NAME itself, when it ends in one of these). A built-in
// picture comes first, so that a name the game has asks nothing of the web (and means the same
// picture wherever the list is); the authors' check says when a picture beside a list is not
// used for that.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "platform/xml/xml.h"
#include "quiz/quiz_types.h"

namespace zw {
class WebRequest;
}

namespace Owlery {

// The folder where a list file's own pictures are.
std::string pictureFolderOf(const std::string& listFile);

// The files a picture name may be in that folder, in the order they are looked for; none for a
// name that would leave the folder (an empty part, "..", a backslash).
std::vector<std::string> pictureFilesFor(const std::string& folder, const std::string& name);

// The picture a record names: built in, else beside the list (`folder`, may be empty).
zw::SpriteRef findListPicture(const std::string& name, const std::string& folder);

// Whether a file's first bytes are those of a PNG or a JPEG image.
bool looksLikePicture(const std::string& firstBytes);

// The pictures of a list read from the web that the game does not have, fetched from beside its
// address. The reader asks lookUp() for each picture a record names, which notes the names the
// game lacks; start() then fetches them, and each picture that arrives (a PNG or JPEG) is written
// to a folder of the run's own and set as its questions' picture. done() once every one has
// arrived or failed.
class WebListPictures {
public:
    explicit WebListPictures(std::string listAddress);
    ~WebListPictures();
    WebListPictures(const WebListPictures&) = delete;
    WebListPictures& operator=(const WebListPictures&) = delete;

    // The reader's picture lookup (QuestionXmlOptions::picture).
    zw::SpriteRef lookUp(std::size_t k, const std::string& name);
    void start(const zw::ListRef<Types::Question>& questions);
    bool done() const { return pending_ == 0; }

    // The address of a file beside a web list ("images/NAME.png" under it).
    static std::string addressOf(const std::string& listAddress, const std::string& file);

private:
    struct Wanted;
    void fetchNext(const std::shared_ptr<Wanted>& w);

    std::string listAddress_;
    std::map<std::size_t, std::string> named_;  // question -> the picture it names last
    std::shared_ptr<int> alive_;                // callbacks that outlive this do nothing
    int pending_ = 0;
    zw::ListRef<Types::Question> questions_;
    std::vector<std::shared_ptr<zw::WebRequest>> requests_;
};

}  // namespace Owlery
