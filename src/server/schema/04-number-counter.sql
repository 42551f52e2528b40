-- Step 4: the counters of the number allocator. One row per series of numbers that two
-- workstations may draw at once (bill numbers of a business date, payment sequences, ...);
-- LAST_NO is the last number handed out, raised in the caller's transaction.
--
-- Released: this text never changes.

CREATE TABLE IF NOT EXISTS NUMBER_COUNTER (
    COUNTER_KEY TEXT NOT NULL,
    LAST_NO BIGINT NOT NULL,
    U_DATE TEXT,
    CONSTRAINT PK_NUMBER_COUNTER PRIMARY KEY (COUNTER_KEY)
);
