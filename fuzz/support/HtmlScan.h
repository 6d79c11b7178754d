#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

// A light look at a page whose markup is known, enough to see what its values did.
namespace brisklet::fuzz {

// Every "<" starts one of these elements' tags, an end tag of one, or the doctype: no value
// opened an element of its own.
void requireOnlyElements(std::string_view page, std::initializer_list<std::string_view> names);

// The double-quoted values of `attribute` in each `element` tag, in page order.
std::vector<std::string_view> attributeValues(std::string_view page, std::string_view element,
                                              std::string_view attribute);

// The text inside each `element`, up to its end tag.
std::vector<std::string_view> elementTexts(std::string_view page, std::string_view element);

} // namespace brisklet::fuzz
