/* Added to the linker's own script for the Windows images: the unwinding
   tables that the prebuilt C runtime and zlib objects bring are dropped.
   Nothing in the images unwinds. The start-up code would hand the tables to
   a shared libgcc only, which these images never load, and it registers
   nothing when there are none. */
SECTIONS
{
  /DISCARD/ : { *(.eh_frame) }
}
INSERT BEFORE .text;
