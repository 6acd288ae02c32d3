// The Windows backend; filled in step by step.
