#include <tav/keylist.hpp>

#include <algorithm>
#include <exception>
#include <utility>

#include "UTILS/log/report.h"

KEYLIST::~KEYLIST() noexcept(false) {
    if (std::ranges::all_of(buckets_, &Bucket::empty)) return;
    // A second exception in flight would end the process.
    const LOG_ACTION action = std::uncaught_exceptions() > 0 ? LOG_RECORD : LOG_FATAL;
    global_log.logger("Keylist not empty\n");
    global_log.log_action(tav::kLogListMisuse, action, nullptr, __LINE__);
}

void KEYLIST::add(int key, KEYLIST_PTR* element) {
    ++addedCount_;
    element->next_ = nullptr;
    Bucket& bucket = buckets_[BucketOf(key)];
    const auto record = std::ranges::lower_bound(bucket, key, {}, &KeyRecord::key);
    if (record != bucket.end() && record->key == key) {
        std::exchange(record->last, element)->next_ = element;
    } else {
        bucket.insert(record, {key, element, element});
    }
}

/// To the first element of this record or, when there is no such record, of the next that exists.
void KEYLIST_ITERATOR::MoveToRecord(unsigned bucket, unsigned record) {
    for (; bucket < KEYLIST::kBucketCount && record >= list_->buckets_[bucket].size(); ++bucket) record = 0;
    bucket_ = bucket;
    record_ = record;
    previous_ = nullptr;
    current_ = bucket < KEYLIST::kBucketCount ? list_->buckets_[bucket][record].first : nullptr;
}

void KEYLIST_ITERATOR::set_at(int key) {
    const unsigned index = KEYLIST::BucketOf(key);
    const KEYLIST::Bucket& bucket = list_->buckets_[index];
    const auto record = std::ranges::find(bucket, key, &KEYLIST::KeyRecord::key);
    MoveToRecord(record == bucket.end() ? KEYLIST::kBucketCount : index, record - bucket.begin());
}

void KEYLIST_ITERATOR::next() {
    if (!current_) return;
    smallnext();
    if (!current_) MoveToRecord(bucket_, record_ + 1);
}

KEYLIST_PTR* KEYLIST_ITERATOR::remove() {
    KEYLIST_PTR* removed = current_;
    if (!removed) return nullptr;

    KEYLIST::Bucket& bucket = list_->buckets_[bucket_];
    KEYLIST::KeyRecord& record = bucket[record_];
    current_ = std::exchange(removed->next_, nullptr);
    (previous_ ? previous_->next_ : record.first) = current_;
    if (current_) return removed;

    record.last = previous_;
    if (record.first) {
        MoveToRecord(bucket_, record_ + 1);
    } else {
        bucket.erase(bucket.begin() + record_);
        MoveToRecord(bucket_, record_);
    }
    return removed;
}
