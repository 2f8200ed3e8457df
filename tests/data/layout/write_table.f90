! Generates write_table.inc, the table of layouts, values and the records they write, that
! layout_test.cpp checks the writer against. gfortran implements the same edit
! descriptors, so its output is the reference. The table is committed; to remake it:
!
!   gfortran -o /tmp/write_table tests/data/layout/write_table.f90
!   (cd /tmp && ./write_table) > tests/data/layout/write_table.inc
!
! Every case writes through its layout to a scratch file, reads the file back line by line
! with the exact length of each line and prints one C++ row:
!   {layout, {values}, {records}},
! gfortran has no stay-on-line mark, so those cases are in the test itself.
program write_table
  implicit none
  character(len=200) :: fmt

  write (*, '(A)') '// Made by tests/data/layout/write_table.f90 with gfortran: remake, do not edit.'

  ! Iw and Iw.m
  call ints('(I5)', '42 -42 0')
  call ints('(I3)', '999 -99 1000 -100')
  call ints('(I1)', '7 -1 10')
  call ints('(I11)', '-2147483648 2147483647')
  call ints('(I10)', '-2147483648')
  call ints('(I5.3)', '7 -7 0 12345 123456')
  call ints('(I3.3)', '7 -7')
  call ints('(I3.0)', '0 5 -5')
  call ints('(I1.0)', '0')
  call ints('(I1.1)', '0')
  call ints('(I4.4)', '123 -1')
  call ints('(i4)', '12')

  ! Fw.d: rounding of the exact binary value, half to even on exact ties
  call reals('(F5.2)', '0.125 0.375 0.625 -0.125 0.115 2.675 1.005')
  call reals('(F3.0)', '0.5 1.5 2.5 3.5 -2.5')
  call reals('(F4.1)', '0.25 0.75 0.05 0.15')
  call reals('(F6.0)', '1234.5 1235.5 0.49999997')
  call reals('(F6.3)', '0.0005 0.0015 0.0025')
  call reals('(F12.10)', '0.1 0.3')
  call reals('(F10.3)', '12.5 -12.5 1234567.0 0.001')
  call reals('(F8.5)', '0.7 1.0E-6')
  ! the leading zero of a value below 1
  call reals('(F4.2)', '0.5 -0.5 0.004 -0.004')
  call reals('(F3.2)', '0.5 -0.5 0.0')
  call reals('(F2.1)', '0.04 0.96')
  call reals('(F3.1)', '-0.04 0.96 -0.96')
  call reals('(F2.0)', '0.4 -0.4')
  call reals('(F1.0)', '0.4')
  call reals('(F3.0)', '-0.4')
  call reals('(F2.2)', '0.5')
  ! negative values that round to zero keep their sign
  call reals('(F5.2)', '-0.001 -0.0 0.0 0.001')
  call reals('(F4.0)', '-0.0 -0.3')
  ! too wide for the field
  call reals('(F5.2)', '100.0 -10.0 99.995 9.995 -9.995')
  call reals('(F6.2)', '100.0 99.995 -99.99')
  call reals('(F5.1)', '9999.95 -999.96')
  call reals('(F12.2)', '3.4028235E38')
  call reals('(F42.1)', '3.4028235E38 -1.0E30')
  ! infinities and NaN
  call reals('(F2.1)', 'Inf -Inf NaN')
  call reals('(F3.1)', 'Inf -Inf NaN')
  call reals('(F4.1)', '-Inf')
  call reals('(F8.1)', 'Inf -Inf')
  call reals('(F9.1)', '-Inf')
  call reals('(f6.2)', '1.5')

  ! Aw and A
  call text('(A6)', 'SUB1')
  call text('(A3)', 'ABCDEF')
  call text('(A)', 'text')
  call text('(A)', '')
  call text('(A2)', '')
  call text('(A1)', 'XY')
  call text('("KK",A6)', 'AB12345')
  call text('(a4)', 'ab')

  ! Literals, positioning, slashes and empty records
  call none('("ab""cd")')
  call none('("""")')
  call none('("")')
  call none('()')
  call none('(2X,"")')
  call none('(1X,2(3X))')
  call none('("A",5X/"B")')
  call none('(3(/),"A")')
  call none('("a",3/"b")')
  call none('("RS     1    STOR       0")')
  call none('("* "/"*  *** FATAL ERROR ***  NO ""IT"" CARD FOUND."/)')
  call ints('(2X,I2)', '')
  call ints('("[",I2,5X,"]")', '1')
  call ints('(I2,5X)', '1')
  call ints('(I3," END")', '1')
  call ints('("X",I2,"Y"/"Z",I2,"W")', '1')
  call ints('("X",I2,"Y"/"Z",I2,"W"/)', '1 2')
  call ints('("IO     ",I1,"       0       0")', '2')
  call ints('("IN    ",I2,"                ")', '5')
  call ints('("HC",I6)', '3')
  call ints('(i3 , 2 i 2)', '5 6 7')
  call ints('(I3I2"a"I2)', '5 6 7')
  call texts('(A,5X)', 'ab')
  call texts('(A,5X/A)', 'ab cd')
  call texts('(A,5X,A)', 'ab')
  call texts('(///////2X,A1,22X,"LAST OPERATION COMPLETED = ",A6)', '| SUB1')
  call texts('(3(/),2X,A1,4X,"ID: ",A6)', '| R1')

  ! Repeat counts, groups and the reuse of a layout when values remain
  call reals('("PI",F6.3,9F8.3)', '')
  call reals('("PI",F6.3,9F8.3)', '0.5 1.5 2.5')
  call reals('("PI",F6.3,9F8.3)', '1 2 3 4 5 6 7 8 9 10')
  call reals('("PI",F6.3,9F8.3)', '1 2 3 4 5 6 7 8 9 10 11 12')
  call reals('("PI",F6.3,9F8.3)', '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21')
  call reals('(2X,F6.0,9F8.0)', '1 2 3 4 5 6 7 8 9 10')
  call reals('("SV",F6.1,9F8.1)', '0 10.25 20.5 -3.75 1000000 5')
  call ints('(2I3)', '1 2 3 4 5')
  call ints('(I1,2(I2,3(I3)),I4)', '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20')
  call ints('(I1,(I2),3(I3),I4)', '1 2 3 4 5 6 7 8 9')
  call ints('("[",2(I2,"|"),"]")', '1 2 3 4 5')
  call ints('("[",2(I2,"|"),"]")', '1 2 3')
  call ints('("R",2(/I2))', '1 2 3 4 5')

  ! Records of the intermediate file with values of every kind
  fmt = '("*!",2(I3,2I2),F10.3,I3,F10.3,3I3,2X,A6,I3)'
  call start
  write (20, fmt) 12, 100, 24, 5, 1, 2, 123.456, 7, 45.5, 3, 1, 2, 'SUB12', 1
  call finish(fmt, '12, 100, 24, 5, 1, 2, 123.456f, 7, 45.5f, 3, 1, 2, "SUB12", 1')
  call start
  write (20, fmt) 1000, 1, 1, 5, 1, 2, 12345678.0, 0, 0.0, 0, 0, 0, 'ABCDEFGH', 0
  call finish(fmt, '1000, 1, 1, 5, 1, 2, 12345678.0f, 0, 0.0f, 0, 0, 0, "ABCDEFGH", 0')
  fmt = '("*G ",I3,"-YR, ",I2,"-HR STORM  ",I2,"-SUBBASINS  ",F10.3," ",A2,' // &
        '"    LENGTHS IN ",A2,"   V-",I1)'
  call start
  write (20, fmt) 100, 24, 12, 1234.5, 'AC', 'FT', 4
  call finish(fmt, '100, 24, 12, 1234.5f, "AC", "FT", 4')
  fmt = '("*S  ZONE =",I1,",   ELEV =",I3,A3,",   LAG =",F5.2,"-HOURS")'
  call start
  write (20, fmt) 2, 850, ' FT', 0.375
  call finish(fmt, '2, 850, " FT", 0.375f')
  fmt = '("*LN  L = ",F9.3,";  LC = ",F9.3,";  SLOPE = ",F6.4,";  BASIN ""N"" = ",F5.3)'
  call start
  write (20, fmt) 1.25, 0.6, 0.0125, 0.05
  call finish(fmt, '1.25f, 0.6f, 0.0125f, 0.05f')
  fmt = '("*I LU = ",I2," (",A29,"); SOIL = ",A,"; A = ",F8.3," (",F5.1,"%)")'
  call start
  write (20, fmt) 3, 'LOW DENSITY RESIDENTIAL', 'B', 12.5, 37.5
  call finish(fmt, '3, "LOW DENSITY RESIDENTIAL", "B", 12.5f, 37.5f')
  fmt = '("KK",A6)'
  call start
  write (20, fmt) 'SUB1', 'SUB2'
  call finish(fmt, '"SUB1", "SUB2"')

contains

  subroutine start
    open (20, file='write_table.tmp', status='replace', action='write')
  end subroutine

  ! Reads the records just written and prints the row.
  subroutine finish(layout, values)
    character(len=*), intent(in) :: layout, values
    character(len=400) :: line
    integer :: n, ios, count
    close (20)
    open (20, file='write_table.tmp', status='old', action='read')
    write (*, '(5A)', advance='no') '{R"~(', trim(layout), ')~", {', trim(values), '}, {'
    count = 0
    do
      read (20, '(A)', advance='no', size=n, iostat=ios) line
      if (is_iostat_end(ios)) exit
      if (count > 0) write (*, '(A)', advance='no') ', '
      write (*, '(3A)', advance='no') 'R"~(', line(1:n), ')~"'
      count = count + 1
    end do
    write (*, '(A)') '}},'
    close (20, status='delete')
  end subroutine

  ! Splits a blank-separated list into its words.
  subroutine words(list, word, n)
    character(len=*), intent(in) :: list
    character(len=40), intent(out) :: word(40)
    integer, intent(out) :: n
    integer :: i, j
    n = 0
    i = 1
    do while (i <= len_trim(list))
      if (list(i:i) == ' ') then
        i = i + 1
        cycle
      end if
      j = index(list(i:), ' ')
      if (j == 0) j = len(list) - i + 2
      n = n + 1
      word(n) = list(i:i + j - 2)
      i = i + j
    end do
  end subroutine

  ! Appends `more` after the first m characters of `cpp`, keeping its blanks.
  subroutine add(cpp, m, more)
    character(len=*), intent(inout) :: cpp
    integer, intent(inout) :: m
    character(len=*), intent(in) :: more
    cpp(m + 1:m + len(more)) = more
    m = m + len(more)
  end subroutine

  subroutine ints(layout, list)
    character(len=*), intent(in) :: layout, list
    character(len=40) :: word(40)
    character(len=600) :: cpp
    integer :: v(40), n, k, m
    call words(list, word, n)
    cpp = ''
    m = 0
    do k = 1, n
      read (word(k), *) v(k)
      if (k > 1) call add(cpp, m, ', ')
      if (v(k) == -huge(v(k)) - 1) then
        call add(cpp, m, 'std::int32_t{-2147483647 - 1}')
      else
        call add(cpp, m, trim(word(k)))
      end if
    end do
    call start
    write (20, layout) (v(k), k = 1, n)
    call finish(layout, cpp(1:m))
  end subroutine

  subroutine reals(layout, list)
    character(len=*), intent(in) :: layout, list
    character(len=40) :: word(40)
    character(len=900) :: cpp
    real :: v(40)
    integer :: n, k, m
    call words(list, word, n)
    cpp = ''
    m = 0
    do k = 1, n
      read (word(k), *) v(k)
      if (k > 1) call add(cpp, m, ', ')
      select case (trim(word(k)))
      case ('Inf')
        call add(cpp, m, 'kInf')
      case ('-Inf')
        call add(cpp, m, '-kInf')
      case ('NaN')
        call add(cpp, m, 'kNaN')
      case default
        if (index(word(k), '.') == 0 .and. index(word(k), 'E') == 0) then
          call add(cpp, m, trim(word(k)) // '.0f')
        else
          call add(cpp, m, trim(word(k)) // 'f')
        end if
      end select
    end do
    call start
    write (20, layout) (v(k), k = 1, n)
    call finish(layout, cpp(1:m))
  end subroutine

  subroutine text(layout, value)
    character(len=*), intent(in) :: layout, value
    call start
    write (20, layout) value
    call finish(layout, '"' // value // '"')
  end subroutine

  subroutine texts(layout, list)
    character(len=*), intent(in) :: layout, list
    character(len=40) :: word(40)
    character(len=600) :: cpp
    integer :: n, k, m
    call words(list, word, n)
    cpp = ''
    m = 0
    do k = 1, n
      if (k > 1) call add(cpp, m, ', ')
      call add(cpp, m, '"' // trim(word(k)) // '"')
    end do
    call start
    write (20, layout) (trim(word(k)), k = 1, n)
    call finish(layout, cpp(1:m))
  end subroutine

  subroutine none(layout)
    character(len=*), intent(in) :: layout
    call start
    write (20, layout)
    call finish(layout, '')
  end subroutine

end program
